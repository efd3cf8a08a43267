// Decoding the configuration document into the tables (see CfgLoader.h).
#include "framework/config/CfgLoader.h"

#include <functional>

#include "platform/kestle/Log.h"
#include "platform/kestle/JsonRead.h"

namespace {

using db_d::Json;

// Collects and logs decoding problems with their place in the document.
struct Report {
    int errors = 0;
    void error(const std::string& where, const std::string& what) {
        ++errors;
        kestle::Log::error("cfg " + where + ": " + what);
    }
};

std::string place(std::string_view table, std::string_view row) {
    return "table \"" + std::string(table) + "\" row \"" + std::string(row) + "\"";
}

// How the readers below build and keep the rows of one table, whatever its row type.
struct RowKind {
    const db_d::FieldTable& fields;
    std::shared_ptr<void> (*make)();
};
template <class Row>
RowKind kindOf() {
    return {Row::fieldTable(), [] { return std::static_pointer_cast<void>(std::make_shared<Row>()); }};
}

// Reads one row; null (logged) when it is not an object. Bad fields keep their zero
// value. `fillKey`: a map row may leave out its first field, the key.
std::shared_ptr<void> readRow(const Json& j, const RowKind& kind, std::string_view table, const std::string& rowName,
                              bool fillKey, Report& rep) {
    if (!j.is_object()) {
        rep.error(place(table, rowName), "is not a JSON object; row left out");
        return nullptr;
    }
    auto row = kind.make();
    const auto& ft = kind.fields;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto* f = ft.find(it.key());
        if (!f) {
            rep.error(place(table, rowName), "unknown field \"" + it.key() + "\" ignored");
            continue;
        }
        if (!f->read(row.get(), it.value()))
            rep.error(place(table, rowName),
                      "field \"" + it.key() + "\" should be " + f->type + ", got " + it.value().dump() +
                          "; kept its default");
    }
    if (fillKey) {
        const auto& keyField = ft.fields().front();
        auto k = j.find(std::string(keyField.name));
        if (k == j.end() || k->is_null()) {
            keyField.read(row.get(), Json(rowName));
        } else if (k->is_string() && k->get_ref<const std::string&>() != rowName) {
            rep.error(place(table, rowName), "key field \"" + std::string(keyField.name) + "\" is \"" +
                                                 k->get<std::string>() + "\"; the row stays under \"" + rowName + "\"");
        }
    }
    return row;
}

const Json* tableMember(const Json& root, std::string_view name, Report& rep) {
    auto it = root.find(std::string(name));
    if (it == root.end()) {
        rep.error("table \"" + std::string(name) + "\"", "missing; it reads as empty");
        return nullptr;
    }
    return &*it;
}

using AddRow = std::function<void(const std::string& key, std::shared_ptr<void> row)>;

void readMapTable(const Json& root, std::string_view name, const RowKind& kind, const AddRow& add, Report& rep) {
    const Json* t = tableMember(root, name, rep);
    if (!t) return;
    if (!t->is_object()) {
        rep.error("table \"" + std::string(name) + "\"", "should be a JSON object of rows; it reads as empty");
        return;
    }
    for (auto it = t->begin(); it != t->end(); ++it) {
        if (auto row = readRow(it.value(), kind, name, it.key(), true, rep)) add(it.key(), std::move(row));
    }
}

// Reads a list of rows; a bad row keeps its place (as an empty row) so that later
// rows keep their indexes.
template <class Row, class Arr>
void readRows(const Json& arr, std::string_view table, const std::string& prefix, const char* suffix, Arr& out,
              Report& rep) {
    static const RowKind kind = kindOf<Row>();
    for (size_t i = 0; i < arr.size(); ++i) {
        auto row = readRow(arr[i], kind, table, prefix + std::to_string(i) + suffix, false, rep);
        out.add(row ? std::static_pointer_cast<const Row>(row) : std::make_shared<const Row>());
    }
}

void readListTable(const Json& root, db_d::item_add_sub_statis_db_arr& out, Report& rep) {
    constexpr std::string_view name = "item_add_sub_statis_db";
    const Json* t = tableMember(root, name, rep);
    if (!t) return;
    if (!t->is_array()) {
        rep.error("table \"" + std::string(name) + "\"", "should be a JSON array of rows; it reads as empty");
        return;
    }
    readRows<db_d::item_add_sub_statis_db>(*t, name, "", "", out, rep);
}

void readMapOfLists(const Json& root, db_d::view_method_call_point_event_db_map& out, Report& rep) {
    constexpr std::string_view name = "view_method_call_point_event_db";
    const Json* t = tableMember(root, name, rep);
    if (!t) return;
    if (!t->is_object()) {
        rep.error("table \"" + std::string(name) + "\"", "should be a JSON object of lists; it reads as empty");
        return;
    }
    for (auto it = t->begin(); it != t->end(); ++it) {
        if (!it.value().is_array()) {
            rep.error(place(name, it.key()), "should be a JSON array of rows; left out");
            continue;
        }
        auto list = std::make_shared<db_d::view_method_call_point_event_db_panelName_arr>();
        readRows<db_d::view_method_call_point_event_db>(it.value(), name, it.key() + "[", "]", *list, rep);
        out.add(it.key(), std::move(list));
    }
}

} // namespace

CfgLoader::DecodeResult CfgLoader::decode(std::string_view text) {
    Report rep;
    DecodeResult result;
    // Editors may save a byte-order mark; the JSON reader does not expect one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Json root;
    if (std::string why; !kestle::parseJson(text, root, &why)) {
        rep.error("document", "is not JSON (" + why + "); every table reads as empty");
        result.errors = rep.errors;
        return result;
    }
    if (!root.is_object()) {
        rep.error("document", "is not a JSON object of tables; every table reads as empty");
        result.errors = rep.errors;
        return result;
    }
    auto all = std::make_shared<db::AllDbType>();
#define CFG_READ_MAP(t)                                                                            \
    readMapTable(root, #t, kindOf<db_d::t>(),                                                        \
                 [&](const std::string& k, std::shared_ptr<void> r) {                               \
                     all->t.add(k, std::static_pointer_cast<const db_d::t>(std::move(r)));           \
                 },                                                                                  \
                 rep);
    DB_MAP_TABLES(CFG_READ_MAP)
#undef CFG_READ_MAP
    readListTable(root, all->item_add_sub_statis_db, rep);
    readMapOfLists(root, all->view_method_call_point_event_db, rep);
    result.errors = rep.errors + processCfg(*all);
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

