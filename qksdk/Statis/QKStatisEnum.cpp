// Type tables of the statistics records.
#include "qksdk/Statis/QKStatisEnum.h"

namespace QKSDK::Statis {

using T = QKStatisReportType;

// Holds the tables that turn a record type into its wire code, turn a code or an event name back
// into a type, and say which slots of a record's value list belong to the SDK. The code is the
// enum value plus one in both directions, so 7 gives "8" and "8" gives 7. Each table is a
// function-local static, built on first use and returned by reference, so callers need not copy
// it.
std::string QKStatisEnum::GetStringFromStatisReportType(QKStatisReportType type) {
    const int v = static_cast<int>(type);
    if (v < 0 || v > 11) return "";
    return std::to_string(v + 1);
}

const std::map<std::string, QKStatisReportType>& QKStatisEnum::StatisReportTypeDic() {
    static const std::map<std::string, T> dic = [] {
        std::map<std::string, T> m;
        // The bound 11 is the last enum value, as in the range check above; a new type needs both
        // raised.
        for (int v = 0; v <= 11; ++v) m.emplace(std::to_string(v + 1), static_cast<T>(v));
        return m;
    }();
    return dic;
}

const std::map<std::string, QKStatisReportType>& QKStatisEnum::StatisReportNameDic() {
    static const std::map<std::string, T> dic = {
        {"payInfo", T::payInfo},         {"advInfo", T::advInfo},
        {"copRequest", T::copRequest},   {"coinChange", T::coinChange},
        {"commonEvent", T::commonEvent}, {"levelStart", T::levelStart},
        {"levelComplete", T::levelComplete}, {"itemBuy", T::itemBuy},
        {"buyAction", T::buyAction},     {"videoPointEvent", T::videoPointEvent},
    };
    return dic;
}

const std::vector<int>& QKStatisEnum::StanceFromStatisReportType(QKStatisReportType type) {
    static const std::vector<int> none;
    // Slot 0 is left to the game value; the 19 SDK values take slots 1 to 19.
    static const std::vector<int> startGame = [] {
        std::vector<int> p;
        for (int i = 1; i <= 19; ++i) p.push_back(i);
        return p;
    }();
    // Slots must ascend, because the merge compares only the next one. Here slots 3 to 6 need four
    // game values, and further ones follow slot 8.
    static const std::vector<int> pay = {0, 1, 2, 7, 8};
    static const std::vector<int> cop = {0, 1, 2, 5, 6};
    static const std::vector<int> coin = {0, 1, 2, 7, 8, 9};
    static const std::vector<int> common = {0, 1, 2, 6, 7, 8};
    static const std::vector<int> level = {0, 1, 2, 5, 6, 7};
    // Slots 3 to 10 take eight game values; the level's duration comes first in the second SDK
    // block, at slot 11.
    static const std::vector<int> complete = {0, 1, 2, 11, 12, 13, 14};
    switch (type) {
    case T::startGame: return startGame;
    case T::payInfo:
    case T::advInfo: return pay;
    case T::copRequest:
    case T::onlineTime: return cop;
    case T::coinChange: return coin;
    case T::commonEvent:
    case T::itemBuy:
    case T::buyAction: return common;
    case T::levelStart:
    case T::videoPointEvent: return level;
    case T::levelComplete: return complete;
    }
    return none;
}

} // namespace QKSDK::Statis
