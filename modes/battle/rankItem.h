// One row of the battle mode's rank list: a computer hole's index, kill count and name,
// or the player's row (index 999, name "我").
#pragma once
#include <string>

struct rankItem {
    int index = 0;
    int killCount = 0;
    std::string name;

    static constexpr int kPlayerIndex = 999;
    static constexpr const char* kPlayerName = "我";
};
