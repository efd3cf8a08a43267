// A map that keeps its keys in insertion order, for the saved maps of the progress
// record, the bag and the regeneration timers. Their JSON objects are written and
// walked in the order keys were first added, so the saved text stays stable from
// save to save and "map order" walks match what the player's record holds.
//
// Lookup is by hash; erase is linear (rare: only the chest-alert map erases).
#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace progress {

template <class K, class V>
class OrderedDict {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); index_.clear(); }

    bool contains(const K& key) const { return index_.count(key) != 0; }

    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }

    // Inserts a default value at the end when the key is new.
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return items_[it->second].second;
        index_.emplace(key, items_.size());
        items_.emplace_back(key, V{});
        return items_.back().second;
    }

    // Set or add.
    void set(const K& key, V value) { (*this)[key] = std::move(value); }

    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t pos = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [k, i] : index_)
            if (i > pos) --i;
        return true;
    }

    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(items_.size());
        for (const auto& kv : items_) out.push_back(kv.first);
        return out;
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const OrderedDict& o) const { return items_ == o.items_; }

private:
    std::vector<value_type> items_;
    std::unordered_map<K, size_t> index_;
};

} // namespace progress
