// A list walked from its end with a per-item callback (onForeach). Items whose
// autoRemove flag is set are removed during the walk and handed to onRemove; removal
// moves the last item into the freed place, so order is not kept. While a walk runs,
// Remove and RemoveAll are refused with an error log (items flag themselves instead).
//
// T is a pointer-like type (raw pointer, shared_ptr) to a class derived from IAutoRemove.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "framework/event/IAutoRemove.h"
#include "platform/kestle/Log.h"

template <class T>
class ForeachContainer {
public:
    using Callback = std::function<void(T)>;

    ForeachContainer(Callback onForeach_, Callback onRemove_)
        : onForeach(std::move(onForeach_)), onRemove(std::move(onRemove_)) {}

    int Count() const { return static_cast<int>(nodes.size()); }
    bool IsForeaching() const { return isForeaching; }
    void Add(T item) { nodes.push_back(std::move(item)); }

    void Remove(const T& item) {
        if (isForeaching) {
            kestle::Log::error("正在遍历，无法移除对象");
            return;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] == item) {
                _RemoveAt(i);
                return;
            }
        }
    }

    void DoForeach() {
        isForeaching = true;
        struct Reset { bool& f; ~Reset() { f = false; } } reset{isForeaching};
        for (size_t i = nodes.size(); i-- > 0;) {
            if (i >= nodes.size()) continue;
            if (nodes[i] && nodes[i]->autoRemove) {
                _RemoveAt(i); // the item moved into place i was already visited
            } else if (onForeach) {
                T item = nodes[i];
                onForeach(item);
            }
        }
    }

    // Walks from the last item to the first without removing anything.
    void Foreach(const Callback& callback) {
        for (size_t i = nodes.size(); i-- > 0;) {
            if (i >= nodes.size()) continue;
            T item = nodes[i];
            callback(item);
        }
    }

    void RemoveAll() {
        if (isForeaching) {
            kestle::Log::error("正在遍历，无法清理容器");
            return;
        }
        std::vector<T> taken;
        taken.swap(nodes);
        for (size_t i = taken.size(); i-- > 0;)
            if (onRemove) onRemove(taken[i]);
    }

private:
    void _RemoveAt(size_t i) {
        T item = std::move(nodes[i]);
        if (i + 1 < nodes.size()) nodes[i] = std::move(nodes.back());
        nodes.pop_back();
        if (onRemove) onRemove(item);
    }

    std::vector<T> nodes;
    Callback onForeach;
    Callback onRemove;
    bool isForeaching = false;
};
