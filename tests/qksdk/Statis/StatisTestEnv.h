// Shared fixture of the statistics tests: the SDK test environment with a fixed wall
// clock (UTC, 2026-01-02 03:04:05), a local configuration with statistics on and known
// versions, and helpers to read the stored queue.
#pragma once
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "qksdk/Statis/QKStatisStorage.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace statistest {

using Json = nlohmann::ordered_json;
using QKSDK::Statis::QKStatisManager;
using QKSDK::Statis::QKStatisReportType;
using QKSDK::Statis::QKStatisStorage;

inline constexpr const char* kT = "2026-01-02 03:04:05";

struct StatisTest : sdktest::SdkTest {
    void SetUp() override {
        SdkTest::SetUp();
        QKStatisManager::resetForTests();
        kestle::Clock::setUtcOffset(0);
        kestle::Clock::setFixedUnixSeconds(1767323045); // 2026-01-02 03:04:05 UTC
    }
    void TearDown() override {
        QKStatisManager::resetForTests();
        kestle::Clock::useSystem();
        SdkTest::TearDown();
    }

    // The local configuration: statistics on, known versions and channel, the upload
    // going to `url`; `extra` adds or replaces members.
    void configure(const std::string& url, const Json& extra = Json::object()) {
        Json c = {{"i_sdk_tallisor_mode", 1},   {"s_sdk_tallisor_url", url},   {"s_prj_id", "777"},
                  {"s_sdk_version", "2.0.0"},   {"s_sdk_cop_version", "cv9"}, {"s_sdk_cop_channel_id", "ch3"},
                  {"s_game_name", "hole"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) c[it.key()] = it.value();
        writeLocalConfig(c);
    }

    static QKStatisManager& mgr() { return QKStatisManager::Instance(); }

    // The stored queue, in order, each record parsed.
    static std::vector<Json> queued() {
        std::vector<Json> out;
        for (const auto& s : QKStatisStorage::items()) out.push_back(Json::parse(s));
        return out;
    }
    static Json last() {
        auto q = queued();
        return q.empty() ? Json() : q.back();
    }
    static std::string U() { return QKSDK::Tools::QKUserDevice::uuid(); }
};

} // namespace statistest
