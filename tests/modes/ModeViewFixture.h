// The stage-view fixture with one mode's view row and its walker table added to the
// configuration, and that mode in use.
#pragma once
#include "tests/gameplay/StageViewsFixture.h"

#include "progress/mgrGame.h"

#include <string>

namespace modes_test {

class ModeViewFixture : public gameplay_test::StageViewsFixture {
protected:
    // `row`: a "key": {...} entry of stage_view_db; `table`: a "table": {...} entry.
    void useMode(int mode, const std::string& row, const std::string& table) {
        std::string cfg = config();
        const std::string rows = R"("stage_view_db": {)";
        cfg.replace(cfg.find(rows), rows.size(), rows + row + ",");
        cfg.insert(cfg.find(rows), table + ",");
        progress_test::loadConfig(cfg);
        mgrGame::usingModeId = mode;
    }
};

} // namespace modes_test
