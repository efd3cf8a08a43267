// Lookups of the configuration facade (see db.h).
#include "framework/config/db.h"

namespace {
// What every table reads as before the load.
const db::AllDbType& emptyTables() {
    // Built on the first call and kept until program exit, so a table reference handed out before
    // the load stays valid, though it goes on showing an empty table afterwards.
    static const db::AllDbType empty;
    return empty;
}
const db::AllDbType& allTables() { return db::_allDbs ? *db::_allDbs : emptyTables(); }
} // namespace

// The one argument names the accessor, the row type and the AllDbType field, so all three must be
// spelled alike.
#define DB_LOOKUP_IMPL(t)                                                                      \
    db_d::RowRef<db_d::t> db::t(const std::string& key) { return allTables().t.get(key); } \
    const db_d::t##_map& db::t##_map() { return allTables().t; }
DB_MAP_TABLES(DB_LOOKUP_IMPL)
#undef DB_LOOKUP_IMPL

db_d::RowRef<db_d::item_add_sub_statis_db> db::item_add_sub_statis_db(int64_t index) {
    return allTables().item_add_sub_statis_db.get(index);
}

const db_d::item_add_sub_statis_db_arr& db::item_add_sub_statis_db_arr() {
    return allTables().item_add_sub_statis_db;
}

db_d::RowRef<db_d::view_method_call_point_event_db> db::view_method_call_point_event_db(
    const std::string& panelName, int64_t index) {
    // The panel name is resolved first; an unknown panel ends in null before the index is looked
    // at.
    auto list = allTables().view_method_call_point_event_db.get(panelName);
    return list ? list->get(index) : nullptr;
}

const db_d::view_method_call_point_event_db_map& db::view_method_call_point_event_db_map() {
    return allTables().view_method_call_point_event_db;
}
