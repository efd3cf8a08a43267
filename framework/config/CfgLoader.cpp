// The configuration document loader (see CfgLoader.h).
#include "framework/config/CfgLoader.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/Log.h"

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

template <class Row>
std::shared_ptr<Row> readRow(const Json& j, std::string_view table, const std::string& rowName,
                             bool fillKey, Report& rep) {
    if (!j.is_object()) {
        rep.error(place(table, rowName), "is not a JSON object; row left out");
        return nullptr;
    }
    auto row = std::make_shared<Row>();
    const auto& ft = Row::fieldTable();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto* f = ft.find(it.key());
        if (!f) {
            rep.error(place(table, rowName), "unknown field \"" + it.key() + "\" ignored");
            continue;
        }
        if (!f->read(*row, it.value()))
            rep.error(place(table, rowName),
                      "field \"" + it.key() + "\" should be " + f->type + ", got " + it.value().dump() +
                          "; kept its default");
    }
    // A map row's first field is its key; rows may leave it out.
    if (fillKey) {
        const auto& keyField = ft.fields().front();
        auto k = j.find(std::string(keyField.name));
        if (k == j.end() || k->is_null()) {
            keyField.read(*row, Json(rowName));
        } else if (k->is_string() && k->template get_ref<const std::string&>() != rowName) {
            rep.error(place(table, rowName), "key field \"" + std::string(keyField.name) + "\" is \"" +
                                                 k->template get<std::string>() + "\"; the row stays under \"" +
                                                 rowName + "\"");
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

template <class Row, class Map>
void readMapTable(const Json& root, std::string_view name, Map& out, Report& rep) {
    const Json* t = tableMember(root, name, rep);
    if (!t) return;
    if (!t->is_object()) {
        rep.error("table \"" + std::string(name) + "\"", "should be a JSON object of rows; it reads as empty");
        return;
    }
    for (auto it = t->begin(); it != t->end(); ++it) {
        if (auto row = readRow<Row>(it.value(), name, it.key(), true, rep)) out.add(it.key(), std::move(row));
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
    for (size_t i = 0; i < t->size(); ++i) {
        auto row = readRow<db_d::item_add_sub_statis_db>((*t)[i], name, std::to_string(i), false, rep);
        // A bad row keeps its place so that later rows keep their indexes.
        out.add(row ? std::move(row) : std::make_shared<db_d::item_add_sub_statis_db>());
    }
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
        const Json& arr = it.value();
        for (size_t i = 0; i < arr.size(); ++i) {
            auto row = readRow<db_d::view_method_call_point_event_db>(arr[i], name, it.key() + "[" + std::to_string(i) + "]",
                                                                      false, rep);
            list->add(row ? std::move(row) : std::make_shared<db_d::view_method_call_point_event_db>());
        }
        out.add(it.key(), std::move(list));
    }
}

std::string seconds(std::chrono::steady_clock::duration d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::chrono::duration<double>(d).count());
    return buf;
}

std::vector<CfgLoader::SuccessCallback>& waiting() {
    static std::vector<CfgLoader::SuccessCallback> callbacks;
    return callbacks;
}

} // namespace

CfgLoader::DecodeResult CfgLoader::decode(std::string_view text) {
    Report rep;
    DecodeResult result;
    // Editors may save a byte-order mark; the JSON reader does not expect one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        rep.error("document", std::string("is not JSON (") + e.what() + "); every table reads as empty");
        result.errors = rep.errors;
        return result;
    }
    if (!root.is_object()) {
        rep.error("document", "is not a JSON object of tables; every table reads as empty");
        result.errors = rep.errors;
        return result;
    }
    auto all = std::make_shared<db::AllDbType>();
#define CFG_READ_MAP(t) readMapTable<db_d::t>(root, #t, all->t, rep);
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

void CfgLoader::init(SuccessCallback callback) {
    if (loaded) {
        if (callback) callback(true);
        return;
    }
    if (!merged_cfg) {
        kestle::Log::error("暂时未接入非合并配置表的读取方式!!!");
        return;
    }
    if (compress_cfg) {
        kestle::Log::error("cfg: the compressed document form is not supported");
        return;
    }
    // A call while the document is still loading waits for the same load.
    waiting().push_back(std::move(callback));
    if (waiting().size() > 1) return;
    ResLoader::loadRes<res::TextAsset>(CFG_PATH, [](std::shared_ptr<res::TextAsset> asset) {
        bool ok = false;
        if (!asset) {
            kestle::Log::error(std::string("cfg document missing: ") + CFG_PATH + "; every table reads as empty");
        } else {
            auto t0 = std::chrono::steady_clock::now();
            DecodeResult r = decode(asset->text());
            kestle::Log::info("decode cfg cost time:" + seconds(std::chrono::steady_clock::now() - t0));
            db::_allDbs = r.tables;
            kestle::Log::info("init cfg cost time:" + seconds(std::chrono::steady_clock::now() - t0));
            ok = r.tables != nullptr;
        }
        loaded = true;
        QKEventDispatcher::DispatchEventImm(BASE_MSG::CFG_LOAD_FINISH);
        auto callbacks = std::move(waiting());
        waiting().clear();
        for (auto& cb : callbacks)
            if (cb) cb(ok);
    });
}

void CfgLoader::reset() {
    loaded = false;
    waiting().clear();
    db::reset();
}
