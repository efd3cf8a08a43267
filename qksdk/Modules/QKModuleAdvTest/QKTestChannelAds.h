// Scripted channel ad handles of the test channel, for the native, banner and custom
// ad items: each answers a load or a show from its placement argument's script, at once
// or when the test calls answerLoad / answerShow, and reports clicks and user closes on
// command.
//
//   QKTestChannelAds::script("n1").loadError = "no fill";
//   QKTestChannelAds::script("b1").deferred = true;          // answers wait
//   QKTestChannelAds::answerLoad("b1");
//   QKTestChannelAds::click("b1");
//
// Every channel call is written to calls() ("init:b1", "load:b1", "show:b1", "close:b1",
// "destroy:b1", "click:n1", "shown:n1").
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKChannelBannerAd.h"
#include "qksdk/Base/Ad/CustomAd/QKChannelCustomAd.h"
#include "qksdk/Base/Ad/NativeAd/QKChannelNativeAd.h"

#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Modules::QKModuleAdvTest {

struct ChannelScript {
    std::optional<std::string> loadError;
    std::optional<std::string> showError;
    bool deferred = false;
    Base::Ad::QKAdvNativeData content{std::string("test title"), std::string("test desc"),
                                      std::string("http://127.0.0.1/icon.png"), std::string("http://127.0.0.1/img.png"),
                                      std::string("open"), std::string("qktest")};
};

class QKTestChannelAds {
public:
    static ChannelScript& script(const std::string& arg);
    static std::vector<std::string>& calls();
    // Answers the waiting load / show of `arg` from its script; false when none waits.
    static bool answerLoad(const std::string& arg);
    static bool answerShow(const std::string& arg);
    // The user clicks / closes the ad of `arg` on screen; false when nothing is shown.
    static bool click(const std::string& arg);
    static bool userClose(const std::string& arg);
    static void reset();
};

class QKTestNativeAd : public Base::Ad::QKChannelNativeAd {
public:
    void Init(const std::string& arg) override;
    void load(LoadCallback callback) override;
    void click() override;
    void show() override;

private:
    std::string arg_;
};

class QKTestBannerAd : public Base::Ad::QKChannelBannerAd {
public:
    void Init(const std::string& arg) override;
    void load(ErrorCallback callback) override;
    void show(const Style& style, ErrorCallback showBack, Callback clickBack) override;
    void close() override;
    void destroy() override;

private:
    std::string arg_;
};

class QKTestCustomAd : public Base::Ad::QKChannelCustomAd {
public:
    void Init(const std::string& arg) override;
    void load(ErrorCallback callback) override;
    void show(const Style& style, ErrorCallback showBack, Callback clickBack, Callback closeBack) override;
    void close() override;
    void destroy() override;

private:
    std::string arg_;
};

} // namespace QKSDK::Modules::QKModuleAdvTest
