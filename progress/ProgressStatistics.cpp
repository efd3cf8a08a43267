/*
 * Routes progress statistics to one replaceable sink, which by default forwards to the game
 * statistics service. The default tests for initialisation on each call, so forwarding begins as
 * soon as the service is ready, without setting the sink again.
 */
#include "progress/ProgressStatistics.h"

#include "services/statistics/GameStatistics.h"

namespace {

// The default: the game statistics service, once start-up has initialised it; before
// that every call is dropped.
class GameStatisticsSink : public IProgressStatisticsSink {
public:
    void statisOnStageEnd(const std::string& stageName, const std::string& result, const std::string& reason) override {
        if (GameStatistics::initialised()) GameStatistics::statisOnStageEnd(stageName, result, reason);
    }
    void statisCommonEvent(const std::string& eventId, const std::string& p1, const std::string& p2) override {
        if (GameStatistics::initialised()) GameStatistics::statisCommonEvent(eventId, p1, p2);
    }
    void statisOnAddItemAmount(const std::string& itemId, int count, const std::string& reason) override {
        if (GameStatistics::initialised()) GameStatistics::statisOnAddItemAmount(itemId, count, reason);
    }
    void statisOnSubItemAmount(const std::string& itemId, int count, const std::string& reason) override {
        if (GameStatistics::initialised()) GameStatistics::statisOnSubItemAmount(itemId, count, reason);
    }
};

std::shared_ptr<IProgressStatisticsSink>& current() {
    static std::shared_ptr<IProgressStatisticsSink> s = std::make_shared<GameStatisticsSink>();
    return s;
}

} // namespace

void ProgressStatistics::setSink(std::shared_ptr<IProgressStatisticsSink> sink) {
    // Null brings back the default, so the pointer is never empty and sink() can dereference it
    // without a check.
    current() = sink ? std::move(sink) : std::make_shared<GameStatisticsSink>();
}

// The reference may dangle after the next setSink(), so callers should fetch it for each use
// instead of storing it.
IProgressStatisticsSink& ProgressStatistics::sink() { return *current(); }
