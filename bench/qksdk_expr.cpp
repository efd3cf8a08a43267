// Condition evaluation as the ad system runs it: a 30-80 character show rule with three
// variables resolved by a callback, SDK log off (the shipped state).
#include "qksdk/Tools/QKEvalExp.h"
#include "qksdk/Tools/QKLog.h"

#include <benchmark/benchmark.h>

#include <string>

using QKSDK::Tools::QKEvalExp;

namespace {

double counters(const std::string& name) {
    if (name == "showCount") return 2;
    if (name == "playDays") return 3;
    return 1; // vipLevel
}

void BM_EvalTypicalCondition(benchmark::State& state) {
    QKSDK::Tools::QKLog::setDebug(false);
    const std::string exp = "showCount<3&&(playDays>=2||vipLevel==1)&&showCount*2+1<=10";
    for (auto _ : state) benchmark::DoNotOptimize(QKEvalExp::calcExpResults(exp, counters));
    state.SetLabel(std::to_string(exp.size()) + " chars");
}
BENCHMARK(BM_EvalTypicalCondition);

void BM_EvalShortCondition(benchmark::State& state) {
    QKSDK::Tools::QKLog::setDebug(false);
    const std::string exp = "showCount<3&&playDays>=2&&vipLevel!=0";
    for (auto _ : state) benchmark::DoNotOptimize(QKEvalExp::calcExpResults(exp, counters));
    state.SetLabel(std::to_string(exp.size()) + " chars");
}
BENCHMARK(BM_EvalShortCondition);

} // namespace
