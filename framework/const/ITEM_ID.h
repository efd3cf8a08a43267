// Item ids: the keys of the item bag and of the item table; stored in the save record.
// The lock of game mode N is item "500" + N (above 0 = locked). The ad boosts 701-708
// and 830 are cooldown items: 1 = the offer can be taken, 0 = its effect is running.
#pragma once
#include <string>

// The ids are text, matching the std::string keys that the db lookups take. Using == on two of
// these constants, or on one and a literal, compares addresses rather than characters, so turn one
// side into a std::string or std::string_view first. Because the ids are stored in the save
// record, changing a value would detach amounts already saved under the old one.
struct ITEM_ID {
    static constexpr const char* DIAMOND = "1";
    static constexpr const char* COIN = "2";
    static constexpr const char* ENERGY = "3";
    static constexpr const char* DOG1 = "301";
    static constexpr const char* DOG2 = "302";
    static constexpr const char* DOG1_FOLLOW = "401";
    static constexpr const char* DOG2_FOLLOW = "402";
    // The lock ids run from 500 to 531 without a gap and have to agree with the sum in
    // gameModeLock: mode 14 gives 500 + 14 = "514", the value of GAME_MODE14.
    static constexpr const char* GAME_MODE0 = "500";
    static constexpr const char* GAME_MODE1 = "501";
    static constexpr const char* GAME_MODE2 = "502";
    static constexpr const char* GAME_MODE3 = "503";
    static constexpr const char* GAME_MODE4 = "504";
    static constexpr const char* GAME_MODE5 = "505";
    static constexpr const char* GAME_MODE6 = "506";
    static constexpr const char* GAME_MODE7 = "507";
    static constexpr const char* GAME_MODE8 = "508";
    static constexpr const char* GAME_MODE9 = "509";
    static constexpr const char* GAME_MODE10 = "510";
    static constexpr const char* GAME_MODE11 = "511";
    static constexpr const char* GAME_MODE12 = "512";
    static constexpr const char* GAME_MODE13 = "513";
    static constexpr const char* GAME_MODE14 = "514";
    static constexpr const char* GAME_MODE15 = "515";
    // 516, 517 and, further down, 521 hold their places although GAME_MODE_TYPE has no modes 16,
    // 17 or 21, which keeps the later ids in step with their mode numbers.
    static constexpr const char* GAME_MODE16 = "516";
    static constexpr const char* GAME_MODE17 = "517";
    static constexpr const char* GAME_MODE18 = "518";
    static constexpr const char* GAME_MODE19 = "519";
    static constexpr const char* GAME_MODE20 = "520";
    static constexpr const char* GAME_MODE21 = "521";
    static constexpr const char* GAME_MODE22 = "522";
    static constexpr const char* GAME_MODE23 = "523";
    static constexpr const char* GAME_MODE24 = "524";
    static constexpr const char* GAME_MODE25 = "525";
    static constexpr const char* GAME_MODE26 = "526";
    static constexpr const char* GAME_MODE27 = "527";
    static constexpr const char* GAME_MODE28 = "528";
    static constexpr const char* GAME_MODE29 = "529";
    static constexpr const char* GAME_MODE30 = "530";
    static constexpr const char* GAME_MODE31 = "531";
    // These read the opposite way to the locks above: 1 means the offer is open to the player,
    // while an amount above 0 on a lock means the mode is closed.
    static constexpr const char* AD_ADD_HOLE_CAPACITY = "701";
    static constexpr const char* AD_ADD_HOLE_SCALE = "702";
    static constexpr const char* AD_UP_SOLD_PRICE = "703";
    static constexpr const char* AD_INFINITE_ADD_HOLE_CAPACITY = "704";
    static constexpr const char* AD_MODE18_HOLE_XI_FU = "705";
    static constexpr const char* AD_MODE18_ADD_SPEED = "706";
    static constexpr const char* AD_MODE19_ATTR_SUPER_DOUBLE = "707";
    static constexpr const char* AD_SHOOT_AUTO_ADD_PRESS_SPEED = "708";
    static constexpr const char* OWNED_ADD_HOLE_SCALE = "801";
    static constexpr const char* OWNED_ADD_HOLE_CAPACITY = "802";
    static constexpr const char* CAN_OPEN_1_CHEST = "803";
    static constexpr const char* CAN_OPEN_2_CHEST = "804";
    static constexpr const char* CAN_OPEN_3_CHEST = "805";
    static constexpr const char* DUI_ZHAN_LEFT_TIME = "820";
    // Follows the same 1 or 0 rule as 701 to 708, so a range test over those ids alone would miss
    // it.
    static constexpr const char* FISH_BOSS_ATTRACT_TIME = "830";

    // The lock item of game mode `mode`: "500" for mode 0 up to "531" for mode 31.
    static std::string gameModeLock(int mode) { return std::to_string(500 + mode); }
};
