#include "progress/ProgressStatistics.h"

namespace {
class DropSink : public IProgressStatisticsSink {
public:
    void statisOnStageEnd(const std::string&, const std::string&, const std::string&) override {}
    void statisCommonEvent(const std::string&, const std::string&, const std::string&) override {}
    void statisOnAddItemAmount(const std::string&, int, const std::string&) override {}
    void statisOnSubItemAmount(const std::string&, int, const std::string&) override {}
};

std::shared_ptr<IProgressStatisticsSink>& current() {
    static std::shared_ptr<IProgressStatisticsSink> s = std::make_shared<DropSink>();
    return s;
}
} // namespace

void ProgressStatistics::setSink(std::shared_ptr<IProgressStatisticsSink> sink) {
    current() = sink ? std::move(sink) : std::make_shared<DropSink>();
}

IProgressStatisticsSink& ProgressStatistics::sink() { return *current(); }
