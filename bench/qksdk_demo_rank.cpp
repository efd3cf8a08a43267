// The demo channel's "/c/getUserInfoListByRankId" over a rank of 1,000 users with
// distinct scores in random order: every user's data is copied, the list is put in
// order by the channel's exchange sort (about 500,000 comparisons of pre-read scores),
// and ten positions are answered. The reply goes to a host that drops it.
#include "qksdk/Modules/QKModuleDemo.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKLog.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using QKSDK::Modules::QKModuleDemo::QKModuleDemo;

struct DroppingHost : QKSDK::Base::QKModuleHost {
    size_t replies = 0;
    void SendMsgToGame(const std::string&, const Json&, bool) override { ++replies; }
};

void BM_GetUserInfoListByRankId(benchmark::State& state) {
    QKSDK::Tools::QKLog::setDebug(false);
    auto host = std::make_shared<DroppingHost>();
    QKSDK::Base::QKModuleHost::setCurrent(host);
    QKModuleDemo demo;
    const int users = static_cast<int>(state.range(0));
    std::vector<int> scores(users);
    std::iota(scores.begin(), scores.end(), 0);
    std::shuffle(scores.begin(), scores.end(), std::mt19937(7));
    for (int i = 0; i < users; ++i) {
        Json info = {{"uid", "u" + std::to_string(i)}, {"score", std::to_string(scores[i])}, {"nick", "player"}};
        demo.ReportUserInfoInRank({{"rankId", "week"}, {"userInfo", info}});
    }
    Json request = {{"rankId", "week"}, {"rangeIds", Json::array()}, {"userData", "b"}};
    for (int k = 1; k <= 10; ++k) request["rangeIds"].push_back(std::to_string(k));
    for (auto _ : state) demo.GetUserInfoListByRankId(request);
    benchmark::DoNotOptimize(host->replies);
    QKSDK::Base::QKModuleHost::setCurrent(nullptr);
}
BENCHMARK(BM_GetUserInfoListByRankId)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
