// Loads the configuration document "Assets/Game/cfg/allCfgDb.json" once into db,
// through the resource loader (so the asset-bundle manifest must be ready).
//
//   CfgLoader::init([](bool ok) { ... });   // ok: false when the document is missing
//
// A document with problems still loads as far as it can: each problem is logged as an
// error naming the table, the row and the field, and the affected part keeps its
// defaults (a bad field its zero value, a bad row or table is left out). A text that is
// not JSON leaves every table empty. The load always completes and delivers
// "CFG_LOAD_FINISH", because start-up waits for it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/config/db.h"

class CfgLoader {
public:
    using SuccessCallback = std::function<void(bool)>;

    static constexpr const char* CFG_PATH = "Assets/Game/cfg/allCfgDb.json";

    static inline bool merged_cfg = true;   // one merged document
    static inline bool compress_cfg = false; // plain JSON text
    static inline bool loaded = false;       // set once the first load has finished

    // Loads the document once; later calls complete at once with true, and a call
    // made while the load runs is answered with it. `callback` may be empty.
    static void init(SuccessCallback callback);

    struct DecodeResult {
        std::shared_ptr<db::AllDbType> tables; // null when the text is not a JSON object
        int errors = 0;                        // problems logged while decoding
    };
    // Maps a document text onto a fresh set of tables and copies the banner points
    // into the ad points. Logs every problem; never throws.
    static DecodeResult decode(std::string_view text);

    // Adds every row of adv_banner_int_db to adv_db under the same key (bGridAd false).
    // Returns the number of keys that adv_db already held (logged and skipped).
    static int processCfg(db::AllDbType& all);

    // Forgets the load and drops the tables (tests).
    static void reset();
};
