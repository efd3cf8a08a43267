// A list walked from its end that removes every item for which onForeach returns true
// (the last item takes the removed item's place).
#pragma once
#include <functional>
#include <utility>
#include <vector>

template <class T>
class ForeachList : public std::vector<T> {
public:
    using ForeachFun = std::function<bool(T)>;

    ForeachList() = default;
    explicit ForeachList(ForeachFun fn) : onForeach(std::move(fn)) {}

    void DoForeach() {
        if (!onForeach) return;
        for (size_t i = this->size(); i-- > 0;) {
            if (i >= this->size()) continue;
            T item = (*this)[i];
            if (onForeach(item) && i < this->size()) {
                if (i + 1 < this->size()) (*this)[i] = std::move(this->back());
                this->pop_back();
            }
        }
    }

    ForeachFun onForeach;
};
