// QKStatisEnum: the statistics record types, their wire codes ("1".."12", the value
// plus one), the names callers use for them and where the SDK's own values sit in
// each record's "updata" list.
//
//   auto type = QKStatisEnum::StatisReportNameDic().at("levelStart");
//   QKStatisEnum::GetStringFromStatisReportType(type);   // "8"
#pragma once
#include <map>
#include <string>
#include <vector>

namespace QKSDK::Statis {

enum class QKStatisReportType : int {
    startGame = 0,
    payInfo = 1,
    advInfo = 2,
    copRequest = 3,
    coinChange = 4,
    onlineTime = 5,
    commonEvent = 6,
    levelStart = 7,
    levelComplete = 8,
    itemBuy = 9,
    buyAction = 10,
    videoPointEvent = 11,
};

class QKStatisEnum {
public:
    // The wire code, "" for a value outside the table.
    static std::string GetStringFromStatisReportType(QKStatisReportType type);
    // Wire code to type.
    static const std::map<std::string, QKStatisReportType>& StatisReportTypeDic();
    // Accepted event name to type (startGame and onlineTime have none).
    static const std::map<std::string, QKStatisReportType>& StatisReportNameDic();
    // Positions of the SDK values in the merged list; empty outside the table.
    static const std::vector<int>& StanceFromStatisReportType(QKStatisReportType type);
};

} // namespace QKSDK::Statis
