// Decoding the configuration document into the tables (see CfgLoader.h).
//
// One pass over the text: the JSON reader hands its events (keys, values, brackets) to
// the decoder, which fills the rows as they come, so no document tree is built and the
// text is not copied. Only a field whose value is an array (or of a wrong kind) is
// collected into a small JSON value before it is read. Problems are kept until the text
// has been read through: a text that is not JSON logs that alone.
#include "framework/config/CfgLoader.h"

#include <optional>
#include <vector>

#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"

namespace {

using db_d::Json;

std::string place(std::string_view table, std::string_view row) {
    return "table \"" + std::string(table) + "\" row \"" + std::string(row) + "\"";
}

// How rows of one type are made, whatever the type.
struct RowKind {
    const db_d::FieldTable& fields;
    std::shared_ptr<void> (*make)();
};
template <class Row>
const RowKind& kindOf() {
    static const RowKind kind{Row::fieldTable(), [] { return std::static_pointer_cast<void>(std::make_shared<Row>()); }};
    return kind;
}

// The tables the document may hold, by their shape in it.
enum class Shape : uint8_t {
    Map,        // an object of rows by key
    List,       // an array of rows
    MapOfLists, // an object of arrays of rows
};
struct Table {
    std::string_view name;
    Shape shape;
    const RowKind& kind;
    // Map: a row under `key` (a later row with the same key replaces it).
    void (*addRow)(db::AllDbType&, const std::string& key, std::shared_ptr<void> row);
    // List: the table's list; map of lists: a new list under `key` (replacing any).
    void* (*openList)(db::AllDbType&, const std::string& key);
    void (*addListRow)(void* list, std::shared_ptr<void> row);
    void (*reset)(db::AllDbType&); // named twice in the document: read again from empty
};

template <class Arr, class Row>
void addToList(void* list, std::shared_ptr<void> row) {
    static_cast<Arr*>(list)->add(std::static_pointer_cast<const Row>(std::move(row)));
}

const std::vector<Table>& tables() {
    using ListRow = db_d::item_add_sub_statis_db;
    using PanelRow = db_d::view_method_call_point_event_db;
    using PanelList = db_d::view_method_call_point_event_db_panelName_arr;
    static const std::vector<Table> all = [] {
        std::vector<Table> t;
#define CFG_MAP_TABLE(n)                                                                                  \
    t.push_back({#n, Shape::Map, kindOf<db_d::n>(),                                                      \
                 [](db::AllDbType& a, const std::string& k, std::shared_ptr<void> r) {                   \
                     a.n.put(k, std::static_pointer_cast<const db_d::n>(std::move(r)));                   \
                 },                                                                                       \
                 nullptr, nullptr, [](db::AllDbType& a) { a.n = {}; }});
        DB_MAP_TABLES(CFG_MAP_TABLE)
#undef CFG_MAP_TABLE
        t.push_back({"item_add_sub_statis_db", Shape::List, kindOf<ListRow>(), nullptr,
                     [](db::AllDbType& a, const std::string&) -> void* { return &a.item_add_sub_statis_db; },
                     &addToList<db_d::item_add_sub_statis_db_arr, ListRow>,
                     [](db::AllDbType& a) { a.item_add_sub_statis_db = {}; }});
        t.push_back({"view_method_call_point_event_db", Shape::MapOfLists, kindOf<PanelRow>(), nullptr,
                     [](db::AllDbType& a, const std::string& k) -> void* {
                         auto list = std::make_shared<PanelList>();
                         PanelList* raw = list.get();
                         a.view_method_call_point_event_db.put(k, std::move(list));
                         return raw;
                     },
                     &addToList<PanelList, PanelRow>, [](db::AllDbType& a) { a.view_method_call_point_event_db = {}; }});
        return t;
    }();
    return all;
}

const Table* tableNamed(std::string_view name) {
    for (const auto& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

// The decoder: the JSON reader's event handler. Levels of the document:
//   root object > table > (list of a map of lists) > row > field value.
class Decoder : public nlohmann::json_sax<Json> {
public:
    explicit Decoder(db::AllDbType& all) : all_(all) {}

    std::vector<std::string> problems; // "where: what", logged once the text is read
    std::string parseError;            // set when the text is not JSON
    bool rootIsObject = false;
    std::vector<bool> seen = std::vector<bool>(tables().size(), false);

    bool null() override { return value(Json()); }
    bool boolean(bool v) override { return value(Json(v)); }
    bool number_integer(number_integer_t v) override { return value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return value(Json(v)); }
    bool string(string_t& v) override { return value(Json(std::move(v))); }
    bool binary(binary_t&) override { return value(Json()); } // not in JSON text

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        if (skip_ > 0 || !collect_.empty()) {
            if (skip_ == 0) pendingKey_ = std::move(k);
            return true;
        }
        switch (level_) {
        case Level::Tables: {
            table_ = tableNamed(k);
            tableName_ = std::move(k);
            return true;
        }
        case Level::Rows:
        case Level::Lists: rowName_ = std::move(k); return true;
        case Level::Fields: {
            field_ = row_.kind->fields.find(k);
            fieldName_ = std::move(k);
            return true;
        }
        default: return true;
        }
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        parseError = ex.what();
        return false;
    }

private:
    enum class Level : uint8_t { Root, Tables, Rows, Lists, ListRows, Fields, Done };

    // What comes next at the current level, before its value is seen.
    enum class Next : uint8_t { Table, Row, List, Field, Skip };

    struct RowState {
        const RowKind* kind = nullptr;
        std::shared_ptr<void> row;
        std::string name;
        bool fillKey = false;
        bool keyGiven = false;           // the key field holds a value other than null
        std::optional<std::string> keyText; // ... and that value when it is text
    };

    void problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }
    std::string tableWhere() const { return "table \"" + tableName_ + "\""; }

    // The level a value opening at this point belongs to.
    Next next() const {
        switch (level_) {
        case Level::Tables: return table_ ? Next::Table : Next::Skip;
        case Level::Rows:
        case Level::ListRows: return Next::Row;
        case Level::Lists: return Next::List;
        case Level::Fields: return field_ ? Next::Field : Next::Skip;
        default: return Next::Skip;
        }
    }

    bool open(bool object) {
        if (++depth_ > kestle::kJsonMaxDepth) {
            parseError = "nested deeper than " + std::to_string(kestle::kJsonMaxDepth) + " levels";
            return false;
        }
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        if (!collect_.empty() || (level_ == Level::Fields && field_)) return collectOpen(object);
        if (level_ == Level::Fields) { // an unknown field's value
            unknownField();
            skip_ = 1;
            return true;
        }
        if (level_ == Level::Root) {
            rootIsObject = object;
            if (!object) skip_ = 1;
            else level_ = Level::Tables;
            return true;
        }
        switch (next()) {
        case Next::Table: return openTable(object);
        case Next::Row: return openRow(object);
        case Next::List:
            if (!object) {
                list_ = table_->openList(all_, rowName_);
                listName_ = rowName_;
                listIndex_ = 0;
                level_ = Level::ListRows;
            } else {
                problem(place(table_->name, rowName_), "should be a JSON array of rows; left out");
                skip_ = 1;
            }
            return true;
        default: skip_ = 1; return true;
        }
    }

    bool close() {
        --depth_;
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        if (!collect_.empty()) {
            collect_.pop_back();
            if (collect_.empty()) readField(collected_);
            return true;
        }
        switch (level_) {
        case Level::Fields: endRow(); return true;
        case Level::ListRows:
            if (table_->shape == Shape::MapOfLists) level_ = Level::Lists;
            else level_ = Level::Tables;
            return true;
        case Level::Rows:
        case Level::Lists: level_ = Level::Tables; return true;
        case Level::Tables: level_ = Level::Done; return true;
        default: return true;
        }
    }

    bool value(Json v) {
        if (skip_ > 0) return true;
        if (!collect_.empty()) {
            add(std::move(v));
            return true;
        }
        switch (level_) {
        case Level::Root: rootIsObject = false; return true;
        case Level::Fields:
            if (field_) readField(v);
            else unknownField();
            return true;
        default: break;
        }
        // A scalar where a table, list or row should be.
        switch (next()) {
        case Next::Table:
            claimTable();
            wrongTable();
            return true;
        case Next::Row: badRow(); return true;
        case Next::List: problem(place(table_->name, rowName_), "should be a JSON array of rows; left out"); return true;
        default: return true;
        }
    }

    void claimTable() {
        const size_t i = static_cast<size_t>(table_ - tables().data());
        if (seen[i]) table_->reset(all_); // named twice: the later one holds
        seen[i] = true;
    }

    bool openTable(bool object) {
        claimTable();
        const bool wantObject = table_->shape != Shape::List;
        if (object != wantObject) {
            wrongTable();
            skip_ = 1;
            return true;
        }
        listIndex_ = 0;
        if (table_->shape == Shape::List) list_ = table_->openList(all_, tableName_);
        level_ = table_->shape == Shape::Map ? Level::Rows : table_->shape == Shape::List ? Level::ListRows : Level::Lists;
        return true;
    }

    void wrongTable() {
        switch (table_->shape) {
        case Shape::Map: problem(tableWhere(), "should be a JSON object of rows; it reads as empty"); break;
        case Shape::List: problem(tableWhere(), "should be a JSON array of rows; it reads as empty"); break;
        case Shape::MapOfLists: problem(tableWhere(), "should be a JSON object of lists; it reads as empty"); break;
        }
    }

    // The name a row is reported under: its key, or its place in its list.
    std::string rowNameHere() const {
        if (level_ == Level::Rows) return rowName_;
        if (table_->shape == Shape::MapOfLists) return listName_ + "[" + std::to_string(listIndex_) + "]";
        return std::to_string(listIndex_);
    }

    bool openRow(bool object) {
        if (!object) {
            badRow();
            skip_ = 1;
            return true;
        }
        row_.kind = &table_->kind;
        row_.row = row_.kind->make();
        row_.name = rowNameHere();
        row_.fillKey = level_ == Level::Rows;
        row_.keyGiven = false;
        row_.keyText.reset();
        rowLevel_ = level_;
        level_ = Level::Fields;
        field_ = nullptr;
        return true;
    }

    // A row that is not an object: left out of a map; in a list it keeps its place as
    // an empty row, so later rows keep their indexes.
    void badRow() {
        problem(place(table_->name, rowNameHere()), "is not a JSON object; row left out");
        if (level_ != Level::Rows) {
            table_->addListRow(list_, table_->kind.make());
            ++listIndex_;
        }
    }

    void endRow() {
        level_ = rowLevel_;
        RowState& r = row_;
        if (r.fillKey) {
            const auto& keyField = r.kind->fields.fields().front();
            if (!r.keyGiven) {
                keyField.read(r.row.get(), Json(r.name));
            } else if (r.keyText && *r.keyText != r.name) {
                problem(place(table_->name, r.name), "key field \"" + std::string(keyField.name) + "\" is \"" + *r.keyText +
                                                         "\"; the row stays under \"" + r.name + "\"");
            }
        }
        if (level_ == Level::Rows) {
            table_->addRow(all_, r.name, std::move(r.row));
        } else {
            table_->addListRow(list_, std::move(r.row));
            ++listIndex_;
        }
        r.row.reset();
    }

    void unknownField() { problem(place(table_->name, row_.name), "unknown field \"" + fieldName_ + "\" ignored"); }

    void readField(const Json& v) {
        if (!field_->read(row_.row.get(), v))
            problem(place(table_->name, row_.name),
                    "field \"" + fieldName_ + "\" should be " + field_->type + ", got " + v.dump() + "; kept its default");
        if (row_.fillKey && field_->name == row_.kind->fields.fields().front().name) {
            row_.keyGiven = !v.is_null();
            if (v.is_string()) row_.keyText = v.get_ref<const std::string&>();
            else row_.keyText.reset();
        }
        field_ = nullptr;
    }

    // A field's array or object, collected as it comes.
    bool collectOpen(bool object) {
        Json fresh = object ? Json::object() : Json::array();
        if (collect_.empty()) {
            collected_ = std::move(fresh);
            collect_.push_back(&collected_);
        } else {
            collect_.push_back(&add(std::move(fresh)));
        }
        return true;
    }
    Json& add(Json v) {
        Json& top = *collect_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return top.back();
        }
        Json& slot = top[pendingKey_];
        slot = std::move(v);
        return slot;
    }

    db::AllDbType& all_;
    Level level_ = Level::Root;
    Level rowLevel_ = Level::Rows;
    int depth_ = 0;
    int skip_ = 0; // > 0: inside a value that is not read, this many brackets deep
    const Table* table_ = nullptr;
    std::string tableName_, rowName_, listName_, fieldName_, pendingKey_;
    void* list_ = nullptr; // the list rows go into
    size_t listIndex_ = 0;
    RowState row_;
    const db_d::Field* field_ = nullptr;
    std::vector<Json*> collect_;
    Json collected_;
};

} // namespace

CfgLoader::DecodeResult CfgLoader::decode(std::string_view text) {
    DecodeResult result;
    auto fail = [&](const std::string& what) {
        ++result.errors;
        kestle::Log::error("cfg document: " + what);
        return result;
    };
    // Editors may save a byte-order mark; the JSON reader does not expect one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    auto all = std::make_shared<db::AllDbType>();
    Decoder d(*all);
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &d);
    } catch (const std::exception& e) { // allocation failures
        d.parseError = e.what();
    }
    if (!parsed) return fail("is not JSON (" + d.parseError + "); every table reads as empty");
    if (!d.rootIsObject) return fail("is not a JSON object of tables; every table reads as empty");
    for (const auto& p : d.problems) kestle::Log::error("cfg " + p);
    result.errors = static_cast<int>(d.problems.size());
    for (size_t i = 0; i < tables().size(); ++i)
        if (!d.seen[i]) {
            ++result.errors;
            kestle::Log::error("cfg table \"" + std::string(tables()[i].name) + "\": missing; it reads as empty");
        }
    result.errors += processCfg(*all);
    result.tables = std::move(all);
    return result;
}

int CfgLoader::processCfg(db::AllDbType& all) {
    int clashes = 0;
    for (const auto& [key, banner] : all.adv_banner_int_db) {
        if (all.adv_db.contains(key)) {
            // The two tables' keys must be disjoint; the ad point row wins.
            ++clashes;
            kestle::Log::error("cfg " + place("adv_banner_int_db", key) + ": key already in adv_db; not copied");
            continue;
        }
        auto row = std::make_shared<db_d::adv_db>();
#define CFG_COPY_FIELD(T, name) row->name = banner->name;
        DB_ROW_adv_banner_int_db(CFG_COPY_FIELD)
#undef CFG_COPY_FIELD
        all.adv_db.add(key, std::move(row));
    }
    return clashes;
}
