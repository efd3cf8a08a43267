// The save record the common mode leaves when the test player's run
// (assets/input/play_common_mode.json) has ended stage 23 from a fresh save: the next
// stage, the money left and the levels bought over the mode. The in-process run and the
// built game replaying the script both end with it. When a change to the game or the
// player writes the script again (HOLE_WRITE_PLAY_SCRIPT=1), the frames and the record
// here change with it: the tests name the values they found.
#pragma once
#include "platform/kestle/Json.h"

#include <cmath>
#include <string>

namespace hole::test {

// The script's run: its frames on the fixed clock (the replay runs a few more, which
// only wait on the last stage's result panel).
constexpr int kCommonModeScriptFrames = 75655;

// What differs from the expected record, one line each; empty when it matches.
inline std::string commonModeRecordDifferences(const kestle::Json& save) {
    if (!save.is_object()) return "no save record\n";
    std::string out;
    const auto at = [&](const char* dict) -> kestle::Json {
        return save.contains(dict) && save[dict].is_object() && save[dict].contains("0") ? save[dict]["0"] : kestle::Json();
    };
    if (at("modeToStageIdDict") != kestle::Json("24")) out += "stage: " + at("modeToStageIdDict").dump() + ", not \"24\"\n";
    const kestle::Json money = save.value("playerItemMoney", kestle::Json());
    if (!money.is_object() || money.value("unit", "") != "G" || std::fabs(money.value("pirce", 0.0) - 45.479) > 1e-3)
        out += "money: " + money.dump() + ", not 45.479G\n";
    for (const auto& [dict, level] : {std::pair{"holeScaleLevelModeDict", 30}, std::pair{"holeCapatictyLevelModeDict", 19},
                                      std::pair{"holeSpeedLevelModeDict", 12}})
        if (at(dict) != kestle::Json(level))
            out += std::string(dict) + ": " + at(dict).dump() + ", not " + std::to_string(level) + "\n";
    return out;
}

} // namespace hole::test
