// A first-in first-out ring buffer without locking, used by the message bus for its
// post queues. Built without arguments it starts at capacity 128 and grows by half
// whenever it holds capacity - 1 entries (one slot always stays free); built with a
// capacity it refuses entries once full. An empty queue yields T{}.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

template <class T>
class GQueue {
public:
    static constexpr int MAX_ARRAY_SIZE = 2147483639;

    GQueue() : GQueue(128, true) {}
    explicit GQueue(int max) : GQueue(max, false) {}
    GQueue(int max, bool autoGrow_) : autoGrow(autoGrow_), maxLen(max < 1 ? 1 : max), queue(static_cast<std::size_t>(maxLen)) {}

    bool enqueue(T item) {
        if (autoGrow) {
            if (count >= maxLen - 1) grow();
        } else if (count >= maxLen) {
            return false;
        }
        queue[static_cast<std::size_t>(tail)] = std::move(item);
        ++count;
        tail = (tail + 1) % maxLen;
        return true;
    }

    T dequeue() {
        if (count == 0) return T{};
        T item = std::move(queue[static_cast<std::size_t>(head)]);
        queue[static_cast<std::size_t>(head)] = T{};
        head = (head + 1) % maxLen;
        --count;
        return item;
    }

    T peek() const { return count == 0 ? T{} : queue[static_cast<std::size_t>(head)]; }

    // The entry idx places after the oldest, or T{} outside [0, count).
    T indexOf(int idx) const {
        if (idx < 0 || idx >= count) return T{};
        return queue[static_cast<std::size_t>((static_cast<int64_t>(head) + idx) % maxLen)];
    }

    int size() const { return count; }
    int max() const { return maxLen; }

    void clear() {
        head = tail = count = 0;
        for (auto& slot : queue) slot = T{};
    }

private:
    void grow() {
        int64_t next = static_cast<int64_t>(maxLen) + maxLen / 2;
        if (next > MAX_ARRAY_SIZE) next = MAX_ARRAY_SIZE;
        if (next < 0) throw std::bad_alloc();
        if (next <= maxLen) return; // already at the largest capacity
        std::vector<T> bigger(static_cast<std::size_t>(next));
        for (int i = 0; i < count; ++i)
            bigger[static_cast<std::size_t>(i)] = std::move(queue[static_cast<std::size_t>((static_cast<int64_t>(head) + i) % maxLen)]);
        queue = std::move(bigger);
        maxLen = static_cast<int>(next);
        head = 0;
        tail = count == maxLen ? 0 : count;
    }

    bool autoGrow;
    int maxLen;
    int tail = 0;
    int head = 0;
    int count = 0;
    std::vector<T> queue;
};
