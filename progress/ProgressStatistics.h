// The game-statistics calls made by the progress state (stage ends, level-up points,
// item grants and spends), behind a sink that tests may replace to watch them.
//
// The default sink forwards to the game statistics service (GameStatistics, the layer
// below) once start-up has initialised it, and drops the calls before that; setSink
// with null restores it. Calls keep the statistics service's operation names and
// argument order.
#pragma once
#include <memory>
#include <string>

class IProgressStatisticsSink {
public:
    virtual ~IProgressStatisticsSink() = default;
    virtual void statisOnStageEnd(const std::string& stageName, const std::string& result,
                                  const std::string& reason) = 0;
    virtual void statisCommonEvent(const std::string& eventId, const std::string& param1,
                                   const std::string& param2) = 0;
    virtual void statisOnAddItemAmount(const std::string& itemId, int count, const std::string& reason) = 0;
    virtual void statisOnSubItemAmount(const std::string& itemId, int count, const std::string& reason) = 0;
};

class ProgressStatistics {
public:
    // Null restores the default sink.
    static void setSink(std::shared_ptr<IProgressStatisticsSink> sink);
    static IProgressStatisticsSink& sink();

    static void statisOnStageEnd(const std::string& stageName, const std::string& result, const std::string& reason) {
        sink().statisOnStageEnd(stageName, result, reason);
    }
    static void statisCommonEvent(const std::string& eventId, const std::string& p1, const std::string& p2) {
        sink().statisCommonEvent(eventId, p1, p2);
    }
    static void statisOnAddItemAmount(const std::string& itemId, int count, const std::string& reason) {
        sink().statisOnAddItemAmount(itemId, count, reason);
    }
    static void statisOnSubItemAmount(const std::string& itemId, int count, const std::string& reason) {
        sink().statisOnSubItemAmount(itemId, count, reason);
    }
};
