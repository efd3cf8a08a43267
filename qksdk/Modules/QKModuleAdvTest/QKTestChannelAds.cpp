/*
 * Serves ad loads and shows from per-placement scripts, with the scripts, the waiting callbacks
 * and the call log held in static storage. Init stores the placement argument, and the later calls
 * of an ad use it as their key, so two ads with the same argument share one state. A load or show
 * logs its call, then runs its answer at once or parks it in the placement's slot for answerLoad
 * or answerShow. The scripted error or content is read when the answer runs, so a test may still
 * change it while the answer waits.
 */
#include "qksdk/Modules/QKModuleAdvTest/QKTestChannelAds.h"

#include <functional>
#include <map>

namespace QKSDK::Modules::QKModuleAdvTest {

using Base::Ad::QKAdvNativeData;
using Tools::QKError;

namespace {

// What waits for an answer, and what is on screen, per placement argument.
struct Pending {
    // One slot each: a second deferred load or show replaces a first one still waiting, whose
    // callback then never runs.
    std::function<void()> load, show;
    // Set by show before its answer, so they are in place even while the show waits or when it is
    // scripted to fail.
    std::function<void()> click, close;
};
std::map<std::string, ChannelScript>& channelScripts() {
    static std::map<std::string, ChannelScript> s;
    return s;
}
std::map<std::string, Pending>& pending() {
    static std::map<std::string, Pending> p;
    return p;
}
// An empty text is still an error; only an unset optional means success.
std::optional<QKError> errorOf(const std::optional<std::string>& text, const std::string& arg) {
    if (!text) return std::nullopt;
    return QKError(0, *text, "QKTestChannelAds_" + arg);
}
// Runs `answer` now, or keeps it for answerLoad / answerShow when the script defers.
void answerOrWait(const std::string& arg, std::function<void()>& slot, std::function<void()> answer) {
    // The flag is read at the time of the call: clearing it later does not release an answer that
    // already waits.
    if (QKTestChannelAds::script(arg).deferred) slot = std::move(answer);
    else answer();
}
bool runOnce(std::function<void()>& slot) {
    if (!slot) return false;
    // Emptied before the call, because the callback may start a new load or show that parks its
    // answer in this same slot; clearing afterwards would lose it.
    auto fn = std::move(slot);
    slot = nullptr;
    fn();
    return true;
}

void initAd(std::string& field, const std::string& arg) {
    field = arg;
    QKTestChannelAds::calls().push_back("init:" + arg);
}
// Banners and custom ads load the same way: an error or none, from the script.
void loadStrip(const std::string& arg, const std::function<void(std::optional<QKError>)>& callback) {
    QKTestChannelAds::calls().push_back("load:" + arg);
    // The argument and the callback are copied, as the answer may run after the ad object is gone.
    answerOrWait(arg, pending()[arg].load,
                 [arg, callback] { callback(errorOf(QKTestChannelAds::script(arg).loadError, arg)); });
}

} // namespace

// An unknown argument gets a default script, so an unscripted placement succeeds at once. The
// reference is valid until reset.
ChannelScript& QKTestChannelAds::script(const std::string& arg) { return channelScripts()[arg]; }
std::vector<std::string>& QKTestChannelAds::calls() {
    static std::vector<std::string> c;
    return c;
}
bool QKTestChannelAds::answerLoad(const std::string& arg) { return runOnce(pending()[arg].load); }
bool QKTestChannelAds::answerShow(const std::string& arg) { return runOnce(pending()[arg].show); }
bool QKTestChannelAds::click(const std::string& arg) {
    // Copied out, so a callback that closes the ad does not destroy the function it is running in.
    auto fn = pending()[arg].click; // clicks may repeat
    if (!fn) return false;
    fn();
    return true;
}
// A banner stores no close callback, so this is for custom ads, once per show.
bool QKTestChannelAds::userClose(const std::string& arg) { return runOnce(pending()[arg].close); }
// Waiting answers are dropped without being run.
void QKTestChannelAds::reset() {
    channelScripts().clear();
    pending().clear();
    calls().clear();
}

// ---- native ----

void QKTestNativeAd::Init(const std::string& arg) { initAd(arg_, arg); }
void QKTestNativeAd::load(LoadCallback callback) {
    QKTestChannelAds::calls().push_back("load:" + arg_);
    const std::string arg = arg_;
    answerOrWait(arg, pending()[arg].load, [arg, callback] {
        const ChannelScript& s = QKTestChannelAds::script(arg);
        if (s.loadError) callback(std::nullopt, errorOf(s.loadError, arg));
        else callback(s.content, std::nullopt);
    });
}
void QKTestNativeAd::click() { QKTestChannelAds::calls().push_back("click:" + arg_); }
void QKTestNativeAd::show() { QKTestChannelAds::calls().push_back("shown:" + arg_); }

// ---- banner ----

void QKTestBannerAd::Init(const std::string& arg) { initAd(arg_, arg); }
void QKTestBannerAd::load(ErrorCallback callback) { loadStrip(arg_, callback); }
void QKTestBannerAd::show(const Style& style, ErrorCallback showBack, Callback clickBack) {
    QKTestChannelAds::calls().push_back("show:" + arg_ + " " + style.toString());
    const std::string arg = arg_;
    pending()[arg].click = clickBack;
    answerOrWait(arg, pending()[arg].show,
                 [arg, showBack] { showBack(errorOf(QKTestChannelAds::script(arg).showError, arg)); });
}
void QKTestBannerAd::close() {
    QKTestChannelAds::calls().push_back("close:" + arg_);
    pending()[arg_].click = nullptr;
}
void QKTestBannerAd::destroy() { QKTestChannelAds::calls().push_back("destroy:" + arg_); }

// ---- custom ----

void QKTestCustomAd::Init(const std::string& arg) { initAd(arg_, arg); }
void QKTestCustomAd::load(ErrorCallback callback) { loadStrip(arg_, callback); }
void QKTestCustomAd::show(const Style& style, ErrorCallback showBack, Callback clickBack, Callback closeBack) {
    QKTestChannelAds::calls().push_back("show:" + arg_ + " " + style.toString());
    const std::string arg = arg_;
    pending()[arg].click = clickBack;
    pending()[arg].close = closeBack;
    answerOrWait(arg, pending()[arg].show,
                 [arg, showBack] { showBack(errorOf(QKTestChannelAds::script(arg).showError, arg)); });
}
void QKTestCustomAd::close() {
    QKTestChannelAds::calls().push_back("close:" + arg_);
    // Cleared without running the close callback: only userClose reports a close to the caller.
    pending()[arg_].click = nullptr;
    pending()[arg_].close = nullptr;
}
void QKTestCustomAd::destroy() { QKTestChannelAds::calls().push_back("destroy:" + arg_); }

} // namespace QKSDK::Modules::QKModuleAdvTest
