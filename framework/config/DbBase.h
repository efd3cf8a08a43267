// Building blocks of the configuration tables: the row base, the two container kinds
// and the per-row field tables that map a JSON row onto a row record.
//
// A row type lists its fields once, as an X-list (see DbTables.h); the same list
// declares the members and builds the field table the loader reads rows with. Rows are
// shared: lookups hand out the stored row as a pointer to const, which tests as false
// when the key or index is missing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace db_d {

using Json = nlohmann::ordered_json;

// Field types a row may carry; the zero value of each is its default.
using Text = std::string;
using Int = int32_t;
using Float = float;
using Bool = bool;
using IntArr = std::vector<int32_t>;
using FloatArr = std::vector<float>;
using TextArr = std::vector<std::string>;

// A looked-up row (or list): null when missing. Callers test it directly.
template <class V>
using RowRef = std::shared_ptr<const V>;

struct DbBase {};

// Text-keyed table in document order; lookups by key are hashed.
template <class K, class V>
class MapBase {
public:
    using Entry = std::pair<K, std::shared_ptr<const V>>;

    RowRef<V> get(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].second;
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }
    // Adds a row under `key`; false (and nothing changes) when the key is taken.
    bool add(K key, std::shared_ptr<const V> row) {
        if (!index_.emplace(key, entries_.size()).second) return false;
        entries_.emplace_back(std::move(key), std::move(row));
        return true;
    }
    // Adds a row under `key`, or replaces the row already there (in its place).
    void put(K key, std::shared_ptr<const V> row) {
        auto it = index_.find(key);
        if (it != index_.end()) entries_[it->second].second = std::move(row);
        else add(std::move(key), std::move(row));
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;
};

// A list of rows; a row's position is its index.
template <class V>
class ArrBase {
public:
    RowRef<V> get(int64_t index) const {
        if (index < 0 || index >= static_cast<int64_t>(rows_.size())) return nullptr;
        return rows_[static_cast<size_t>(index)];
    }
    void add(std::shared_ptr<const V> row) { rows_.push_back(std::move(row)); }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<std::shared_ptr<const V>> rows_;
};

// Reads one JSON member into a field. False when the value has the wrong type; the
// field then keeps whatever it held. A JSON null leaves the field at its zero value.
bool readValue(Text& out, const Json& v);
bool readValue(Int& out, const Json& v);
bool readValue(Float& out, const Json& v);
bool readValue(Bool& out, const Json& v);
bool readValue(IntArr& out, const Json& v);
bool readValue(FloatArr& out, const Json& v);
bool readValue(TextArr& out, const Json& v);

// The type names used in load errors ("int", "int array", ...).
inline const char* typeName(const Text*) { return "text"; }
inline const char* typeName(const Int*) { return "int"; }
inline const char* typeName(const Float*) { return "float"; }
inline const char* typeName(const Bool*) { return "bool"; }
inline const char* typeName(const IntArr*) { return "int array"; }
inline const char* typeName(const FloatArr*) { return "float array"; }
inline const char* typeName(const TextArr*) { return "text array"; }

// One field of a row type: its JSON name, its type name and a reader that writes it
// into a row (passed untyped, so that one loader serves every table).
struct Field {
    std::string_view name;
    const char* type;
    bool (*read)(void* row, const Json& value);
};

// The fields of one row type, in declaration order, with a by-name index.
class FieldTable {
public:
    explicit FieldTable(std::vector<Field> fields) : fields_(std::move(fields)) {
        for (size_t i = 0; i < fields_.size(); ++i) byName_.emplace(fields_[i].name, i);
    }
    const std::vector<Field>& fields() const { return fields_; }
    const Field* find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &fields_[it->second];
    }

private:
    std::vector<Field> fields_;
    std::unordered_map<std::string_view, size_t> byName_;
};

template <auto Member>
struct MemberReader;
template <class Row, class T, T Row::*Member>
struct MemberReader<Member> {
    static bool read(void* row, const Json& v) { return readValue(static_cast<Row*>(row)->*Member, v); }
    static const char* type() { return typeName(static_cast<const T*>(nullptr)); }
};

} // namespace db_d

// Declares a row type from its field list: members first, then its field table.
#define DB_D_MEMBER(T, name) ::db_d::T name{};
#define DB_D_FIELD(T, name) \
    ::db_d::Field{#name, ::db_d::MemberReader<&Self::name>::type(), &::db_d::MemberReader<&Self::name>::read},
#define DB_D_DECLARE_ROW(row)                                               \
    struct row : ::db_d::DbBase {                                           \
        DB_ROW_##row(DB_D_MEMBER)                                           \
        static const ::db_d::FieldTable& fieldTable() {                     \
            using Self = row;                                               \
            static const ::db_d::FieldTable table{{DB_ROW_##row(DB_D_FIELD)}}; \
            return table;                                                   \
        }                                                                   \
    };
