// Fixture for the native, banner and custom ad items: the SDK started with the test
// channel module, the item managers and the scripted channel ads rebuilt per test.
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKAdvBannerManager.h"
#include "qksdk/Base/Ad/CustomAd/QKAdvCustomManager.h"
#include "qksdk/Base/Ad/NativeAd/QKAdvNativeManager.h"
#include "qksdk/Modules/QKModuleAdvTest/QKTestChannelAds.h"

#include "tests/qksdk/Base/Ad/AdTestEnv.h"

namespace adtest {

using QKSDK::Modules::QKModuleAdvTest::QKTestChannelAds;

class AdItemTest : public AdSdkTest {
protected:
    void SetUp() override {
        AdSdkTest::SetUp();
        resetItems();
    }
    void TearDown() override {
        resetItems();
        AdSdkTest::TearDown();
    }
    static void resetItems() {
        QKSDK::Base::Ad::QKAdvNativeManager::ResetInstanceForTests();
        QKSDK::Base::Ad::QKAdvBannerManager::ResetInstanceForTests();
        QKSDK::Base::Ad::QKAdvCustomManager::ResetInstanceForTests();
        QKTestChannelAds::reset();
    }
    void startItems(const Json& config = Json::object()) { startWith("", config); }
    // Whole seconds on the fixed 1/60 s clock.
    void seconds(int n) { frames(60 * n); }
    static std::vector<std::string>& calls() { return QKTestChannelAds::calls(); }
    static size_t count(const std::string& call) {
        size_t n = 0;
        for (const auto& c : calls()) n += c == call;
        return n;
    }
};

} // namespace adtest
