// A copy of a list to walk while the walk may change the original (a hook adds or
// removes components or children), taken into a buffer that is kept for the next walk,
// so that walking allocates nothing once the buffers have grown.
//
//   for (auto& c : ScratchCopy(o.components())) ...
//
// Copies nest (a hook's walk inside another walk takes the next buffer); each holds its
// elements (shared pointers keep them alive) until it goes out of scope.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace kestle::detail {

template <class T>
class ScratchCopy {
public:
    explicit ScratchCopy(const std::vector<T>& from) : buf_(take()) { buf_->assign(from.begin(), from.end()); }
    ~ScratchCopy() {
        buf_->clear(); // capacity stays for the next copy at this depth
        --depth();
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    typename std::vector<T>::iterator begin() { return buf_->begin(); }
    typename std::vector<T>::iterator end() { return buf_->end(); }
    std::size_t size() const { return buf_->size(); }

private:
    // One buffer per nesting depth; the buffers stay where they are while more are added.
    // Never destroyed: objects torn down by static destructors at exit still walk.
    static std::vector<std::unique_ptr<std::vector<T>>>& buffers() {
        thread_local auto* b = new std::vector<std::unique_ptr<std::vector<T>>>();
        return *b;
    }
    static std::size_t& depth() {
        thread_local std::size_t d = 0;
        return d;
    }
    static std::vector<T>* take() {
        auto& b = buffers();
        std::size_t& d = depth();
        if (d == b.size()) b.push_back(std::make_unique<std::vector<T>>());
        return b[d++].get();
    }
    std::vector<T>* buf_;
};

} // namespace kestle::detail
