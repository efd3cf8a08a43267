// The SDK manager: start-up, module loading, command entry, reply queue and the
// replies it builds itself.
#include "qksdk/Base/QKSdkManager.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/Ad/QKAdvManagerHost.h"
#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKConstant.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKLogMask.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modulecheck/Common/MCQKManager.h"
#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Modules/QKModuleRegistry.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/Tools/QKUserDevice.h"
#include "qksdk/Wasm/QKJSBridge.h"

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

namespace QKSDK::Base {

using Event::QKEvent;
using Event::QKSDKEventDispatcher;
using Tools::QKLog;
using Tools::QKTimer;
using Tools::QKTools;
using Json = nlohmann::ordered_json;
using Cmd = QKCmd;

KESTLE_COMPONENT(QKSdkManager) {}

namespace {

QKSDKEventDispatcher& bus() { return QKSDKEventDispatcher::getInstance(); }

// Channel-information and cloud-storage traffic goes to the second log.
const std::set<std::string>& otherRequests() {
    // CMD_SERVERSION belongs here because its answer, RECMD_CHANNELINFO_RESULT, is in the reply
    // set below; request and answer so land in the same log.
    static const std::set<std::string> s = {Cmd::CMD_GETBASECHANNELINFO, Cmd::CMD_SET_CLOUD_STORAGE,
                                            Cmd::CMD_GET_CLOUD_STORAGE, Cmd::CMD_SERVERSION};
    return s;
}
const std::set<std::string>& otherReplies() {
    static const std::set<std::string> s = {Cmd::RECMD_CHANNELINFO_RESULT, Cmd::RECMD_SET_CLOUD_STORAGE_RESULT,
                                            Cmd::RECMD_GET_CLOUD_STORAGE_RESULT, Cmd::RECMD_GETBASECHANNELINFO_RESULT};
    return s;
}

// Channel modules that load before every other configured module, in this order.
const std::vector<std::string>& preferredModules() {
    static const std::vector<std::string> v = {"QKModuleWeixin", "QKModuleVivo", "QKModuleHeadLine", "QKModuleOppoQg",
                                               "QKModuleDemo"};
    return v;
}

// Used for log text only; modules are created from the short name. "QKModuleVivo" gives
// "QKSDK::Modules::QKModuleVivo::QKModuleVivo".
std::string moduleClassName(const std::string& name) { return "QKSDK::Modules::" + name + "::" + name; }

// Text that never throws on bad UTF-8 coming from the game.
std::string dumpJson(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Forwards module replies to the manager while it lives; a module that outlives it
// (a finished engine in tests) gets its reply dropped with a warning.
class ModuleHost : public QKModuleHost {
public:
    explicit ModuleHost(kestle::Handle<QKSdkManager> manager) : manager_(std::move(manager)) {}
    void SendMsgToGame(const std::string& path, const Json& data, bool lineUp) override {
        // The static SendMsgToGame goes through Instance(), so the handle is tested first and a
        // late reply never gets that far.
        if (!manager_) {
            QKLog::logWarning(QKSdkManager::TAG, "the SDK manager is gone, reply dropped: " + path);
            return;
        }
        QKSdkManager::SendMsgToGame(path, data, lineUp);
    }

private:
    kestle::Handle<QKSdkManager> manager_;
};

// Follows the convention of the manager's other replies: code 0 is a failure, code 1 a success,
// and msg holds the reason.
Json failureReply(const std::string& msg) {
    Json r = Json::object();
    r["code"] = 0;
    r["msg"] = msg;
    return r;
}

} // namespace

// ---- creation and lifecycle ----------------------------------------------------------

void QKSdkManager::onCreated() {
    QKLog::logInfo(TAG, "QKSdkManager awake");
    QKLog::logInfo(TAG, "进入前台");
    // The manager adds its own listener for this event in finishInit, so this first resume sends
    // no life-cycle reply to the game.
    bus().dispatchEvent(Cmd::CMD_SDK_ON_GAME_RESUME);
}

void QKSdkManager::onAppFocus(bool focused) {
    if (focused) {
        QKLog::logInfo(TAG, "onAppFocus:true：进入前台");
        bus().dispatchEvent(Cmd::CMD_SDK_ON_GAME_RESUME);
    } else {
        QKLog::logInfo(TAG, "onAppFocus:false：进入后台");
        bus().dispatchEvent(Cmd::CMD_SDK_ON_GAME_PAUSE);
    }
}

void QKSdkManager::onLifeCycle(bool resume) {
    if (resume == isGameShow) return; // report changes only
    // isGameShow holds the last reported state. Two resumes in a row give one reply, and the next
    // pause gives another. The reply is queued, so it also waits until the game has sent its
    // version command.
    isGameShow = resume;
    Json data = Json::object();
    data["lifeCycle"] = resume ? "onGameResume" : "onGamePause";
    SendMsgToGame(Cmd::RECMD_LIFECYCLE, data, true);
}

void QKSdkManager::registerListener(const std::string& eventName, QKEvent::CallBackPtr& slot,
                                    std::function<void(QKSdkManager&, QKEvent&)> fn) {
    // The slot keeps one callback per event. onTrimmedCop runs again for each version command and
    // then hands the bus the same pointer instead of a new one; the fn passed on such a later call
    // is ignored. The callback holds a handle, not a bare this, so an event that arrives after the
    // manager is gone does nothing.
    if (!slot) {
        kestle::Handle<QKSdkManager> self(this);
        slot = QKEvent::makeCallBack([self, fn = std::move(fn)](QKEvent& e) {
            if (auto m = self.lock()) fn(*m, e);
        });
    }
    bus().addEventListener(eventName, QKEvent::PRIORITY_ONE, slot);
}

// ---- start ---------------------------------------------------------------------------

void QKSdkManager::Init(BoolCallback callback, TextCallback resCallback) {
    // Start-up is a chain: the configuration request leads to loadModules, loadNextModule takes
    // one module at a time, and finishInit adds the command listeners and calls the callback with
    // true. Until finishInit the manager itself answers only the base channel information command.
    kestle::Log::info(TAG + ":init");
    // Reading the configuration creates the configuration and remote-configuration records.
    QKLog::setDebug(QKConfig::getIntValue("i_sdk_log_mode", 1) == 1);
    QKLog::logInfo(TAG, "init");

    QKSdkManager& self = Instance();
    // Both callbacks are replaced before the started check, so a second Init can swap the game's
    // handlers without starting anything again.
    self.responeCallback = std::move(resCallback);
    self.initCallback = std::move(callback);
    if (self.initStarted_) {
        // A second start would load every module again and double each reply.
        QKLog::logWarning(TAG, "Init: the SDK is already started; only the callbacks were replaced");
        // While modules are still loading nothing is called here, because finishInit will call the
        // replaced callback. The call runs on a copy, so a callback that calls Init itself, and so
        // overwrites initCallback, does not destroy the function being run.
        if (self.finished_ && self.initCallback) {
            auto cb = self.initCallback;
            cb(true);
        }
        return;
    }
    // Set before any step that can call back, so an Init made from inside one of them takes the
    // branch above.
    self.initStarted_ = true;
    // The in-process ad system answers the ad commands unless another one was installed.
    if (!Ad::QKAdvManagerHost::current()) Ad::QKAdvManager::installAsHost();
    // Installed before loadModules can run, so that a module replying during its own start already
    // finds a host.
    QKModuleHost::setCurrent(std::make_shared<ModuleHost>(kestle::Handle<QKSdkManager>(&self)));

    Wasm::QKJSBridge::startWork();
    Tools::QKHttp::Init();

    // Answered even before the modules are loaded: the game's first question.
    self.registerListener(Cmd::CMD_GETBASECHANNELINFO, self.baseChannelInfoListener_, [](QKSdkManager&, QKEvent& e) {
        // Sent with lineUp false because the queue stays shut until the version command arrives.
        // This answer is needed earlier, so it goes out by the short timer in SendMsgToGame.
        e.stopDispatch();
        SendMsgToGame(Cmd::RECMD_GETBASECHANNELINFO_RESULT, GetBaseChannelInfoData(), false);
    });

    // The first callback stores the received settings, the second starts the module chain. The
    // second holds only a handle, so a configuration answer that outlives the manager loads
    // nothing.
    kestle::Handle<QKSdkManager> handle(&self);
    QKConfig::RequestConfig([](Json data) { QKConfig::SetLocalJsonData(std::move(data)); },
                            [handle] {
                                if (auto m = handle.lock()) m->loadModules();
                            });

    // The corner tap-code watcher (debug builds only), then the debug panel's start.
    Modulecheck::Common::MCQKManager::Init();
    if (debugPanelInit) debugPanelInit();
}

// Joins the configured names and the defaults, drops unregistered and repeated ones, then moves
// the preferred modules to the front. With all names registered, the list "A,QKModuleOppoQg,A" and
// the default "B" give A, QKModuleOppoQg, B after the duplicate check and QKModuleOppoQg, A, B as
// the result.
std::vector<std::string> QKSdkManager::moduleLoadOrder(const std::string& moduleList,
                                                       const std::vector<std::string>& defaults) {
    std::vector<std::string> names;
    if (!moduleList.empty()) {
        size_t from = 0;
        // The split neither trims nor skips: "A,,B" gives "A", "" and "B", and "A, B" keeps the
        // blank in " B". Such names then go through the registry check like the others.
        while (true) {
            size_t at = moduleList.find(',', from);
            names.push_back(moduleList.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
    }
    names.insert(names.end(), defaults.begin(), defaults.end());

    std::vector<std::string> known; // insertion order, first position wins
    for (const auto& name : names) {
        // Checked before the duplicate test, so an unregistered name that is listed twice is also
        // warned about twice.
        if (!QKModuleRegistry::has(name)) {
            QKLog::logWarning(TAG, "Module " + name + " does not exist in config, please check out the package configuration");
            continue;
        }
        if (std::find(known.begin(), known.end(), name) == known.end()) known.push_back(name);
    }

    std::vector<std::string> order;
    // The outer loop runs over the preferred names, so their order comes from that list and not
    // from the configuration. The second loop adds the rest in their configured order and skips
    // what is already placed.
    for (const auto& p : preferredModules())
        if (std::find(known.begin(), known.end(), p) != known.end()) order.push_back(p);
    for (const auto& name : known)
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    return order;
}

void QKSdkManager::loadModules() {
    // loadNextModule only appends to this cache, so it has to be empty before the chain starts.
    moduleObjectCache.clear();
    const std::string list = QKConfig::getStringValue("s_sdk_module_list").value_or("");
    if (list.empty()) {
        // Without channel modules the SDK still starts with its default modules, so the
        // game is not held on its loading screen for good.
        QKLog::logWarning(TAG, "There are not module_list in config, please check out the package configuration");
    }
    loadNextModule(moduleLoadOrder(list, defaultModuleList));
}

void QKSdkManager::loadNextModule(std::vector<std::string> pending) {
    // Modules load strictly one after another. The remaining names travel by value through the
    // callbacks, so each step owns its own list, and an empty list ends the chain. Modules that
    // are configured at once make these calls nest, one level for each module.
    if (pending.empty()) {
        QKLog::logInfo(TAG, "全部 module 加载成功");
        finishInit();
        return;
    }
    const std::string name = pending.front();
    pending.erase(pending.begin());
    const std::string cls = moduleClassName(name);
    QKLog::logInfo(TAG, "开始加载 module：" + cls);

    auto module = QKModuleRegistry::create(name);
    // A module that cannot be created is skipped and the chain goes on; stopping here would mean
    // finishInit never runs.
    if (!module) {
        loadNextModule(std::move(pending));
        return;
    }
    // Tested before the cache and before OnInitWithAction, so a module of another base class is
    // neither kept nor started.
    if (!std::dynamic_pointer_cast<QKSdkModule>(module)) {
        QKLog::logError(TAG, "Module " + name + " is illegal");
        loadNextModule(std::move(pending));
        return;
    }
    moduleObjectCache.push_back(module);

    // Each module gets a token; whichever of "configured" and "timed out" comes first
    // moves the token on, so the other one does nothing.
    const int token = ++loadToken_;
    kestle::Handle<QKSdkManager> self(this);
    // The timer is created after OnInitWithAction returns, yet the module's callback has to stop
    // it. Both share this optional, which is still empty when the module answers from inside the
    // call.
    auto timer = std::make_shared<std::optional<QKTimer>>();
    module->OnInitWithAction([self, token, cls, pending, timer] {
        auto m = self.lock();
        if (!m) return;
        if (m->loadToken_ != token) {
            QKLog::logWarning(TAG, "module configured after its time-out, not used: " + cls);
            return;
        }
        // Example: this module holds token 5. Being configured moves the counter to 6 and the next
        // module takes 7, so a timer that still carries 5 finds no match and returns. A module
        // that calls its callback twice is caught by the same check, so the chain does not fork.
        ++m->loadToken_;
        if (*timer) (*timer)->stop();
        QKLog::logInfo(TAG, "加载成功 module：" + cls);
        m->loadNextModule(pending);
    });
    // The callback has then already run the rest of the chain from inside the call above, possibly
    // up to finishInit, so no time-out is armed.
    if (loadToken_ != token) return; // configured at once

    // The waiting timer holds the module weakly, so it does not prolong the module's life.
    std::weak_ptr<QKModuleBase> weakModule = module;
    *timer = QKTimer::callLater(
        moduleLoadTimeoutSeconds,
        [self, token, name, pending, weakModule] {
            auto m = self.lock();
            if (!m || m->loadToken_ != token) return;
            // Moved on before the next module starts, so a late "configured" from this one only
            // logs a warning and cannot continue the chain a second time.
            ++m->loadToken_;
            // A stream prints a limit of 10.0f as "10", where std::to_string would give
            // "10.000000".
            std::ostringstream limit;
            limit << moduleLoadTimeoutSeconds;
            QKLog::logError(TAG, "Module " + name + " was not configured within " + limit.str() +
                                     " s; the SDK starts without it");
            // Leaving the cache also removes the module from getAllAdvBaseTypes, so its ad type is
            // no longer offered. If the module is already gone, the null pointer matches no entry.
            auto stuck = weakModule.lock();
            auto& cache = m->moduleObjectCache;
            cache.erase(std::remove(cache.begin(), cache.end(), stuck), cache.end());
            m->loadNextModule(pending);
        },
        &gameObject());
}

void QKSdkManager::finishInit() {
    // The listeners, the services and the start event below are meant to run once for each
    // manager; finished_ also tells a later Init that it may call its callback at once.
    if (finished_) return;
    finished_ = true;
    // Unlike the two listeners that follow, this one does not stop the dispatch, so other
    // listeners of the version command can still see it.
    registerListener(Cmd::CMD_SERVERSION, setVersionListener_, [](QKSdkManager& m, QKEvent&) { m.onSetVersion(); });
    registerListener(Cmd::CMD_POST_TALLISOR, postTallisorListener_, [](QKSdkManager& m, QKEvent& e) {
        e.stopDispatch();
        m.onPostTallisor(e.param());
    });
    registerListener(Cmd::CMD_GET_ADV_STATE, getAdvStateListener_, [](QKSdkManager& m, QKEvent& e) {
        e.stopDispatch();
        m.onGetAdvState(e.param());
    });
    // From here on focus changes reach onLifeCycle; those before this point were dispatched
    // without a reply from the manager.
    registerListener(Cmd::CMD_SDK_ON_GAME_RESUME, resumeListener_, [](QKSdkManager& m, QKEvent&) { m.onLifeCycle(true); });
    registerListener(Cmd::CMD_SDK_ON_GAME_PAUSE, pauseListener_, [](QKSdkManager& m, QKEvent&) { m.onLifeCycle(false); });

    if (!flushStarted_) {
        flushStarted_ = true;
        kestle::Handle<QKSdkManager> self(this);
        // The loop polls the queue ten times a second, so once the version is set a queued reply
        // waits roughly 0.1 s at most before its turn.
        QKTimer::callLoop(
            0.1f,
            [self] {
                if (auto m = self.lock()) m->flush();
            },
            &gameObject());
    }

    QKCop::startWork();
    Statis::QKStatisManager::startWork();
    if (auto ads = Ad::QKAdvManagerHost::current()) ads->startWork();

    // Announced after the listeners and services are set up, so whoever handles this event can
    // already use them. The game's own callback comes last for the same reason.
    bus().dispatchEvent(Cmd::CMD_SDK_ON_GAME_START);
    QKLog::logInfo(TAG, "QKSDK 初始化成功");
    if (initCallback) {
        // Called on a copy, since the callback may call Init and replace initCallback while it
        // runs.
        auto cb = initCallback;
        cb(true);
    }
}

void QKSdkManager::flush() {
    // Until the game has sent its version command, replies stay in the queue in the order they
    // were made; nothing is lost by waiting.
    if (!isSetVersion) return;
    while (!responseCacheList.empty()) {
        // The text leaves the queue before the handler runs. A handler that calls JsonAPI may
        // append replies, which changes the deque but not this text, and the loop then delivers
        // them in the same pass. With no handler set, the entry is logged and dropped.
        std::string text = std::move(responseCacheList.front());
        responseCacheList.pop_front();
        QKLog::logInfo(TAG, "responseS:" + QKLogMask::maskText(text));
        // Read each time: the game may swap its handler from inside one.
        if (auto cb = responeCallback) cb(text);
    }
}

// ---- command entry -------------------------------------------------------------------

void QKSdkManager::JsonAPI(const std::string& requestS) {
    // Requests pass a chain of checks, then go to the bus under their command name. A request that
    // fails a check is only logged; the game gets no reply for it.
    QKLog::logInfo(TAG, "requestS = " + QKLogMask::maskText(requestS));
    Json request;
    std::string reason;
    // The order matters: depth is measured on the raw text before any parsing, and the member
    // tests need a parsed object. contains comes before request["cmd"] because operator[] on a
    // non-const object would add a missing member as null.
    if (kestle::jsonNestsDeeperThan(requestS)) reason = "nested deeper than " + std::to_string(kestle::kJsonMaxDepth) + " levels";
    else if (!kestle::parseJson(requestS, request)) reason = "not JSON";
    else if (!request.is_object()) reason = "not a JSON object";
    else if (!request.contains("cmd")) reason = "no \"cmd\" member";
    else if (!request["cmd"].is_string()) reason = "\"cmd\" is not a text";
    if (!reason.empty()) {
        QKLog::logError(TAG, "请求数据不合法: " + reason);
        return;
    }
    const std::string cmd = request["cmd"].get<std::string>();
    // A missing "data" becomes null, so listeners have to cope with null as well as with an object
    // or a list.
    Json data = request.contains("data") ? request["data"] : Json();
    QKLog::logInfo(TAG, "cmd = " + cmd + "; data = " + (data.is_null() ? "null" : QKLogMask::maskText(dumpJson(data))));

    // Logged before the dispatch, because a listener may answer at once and its reply would
    // otherwise stand ahead of the request.
    if (otherRequests().count(cmd)) CacheChannelInfoResultLog(requestS);
    else CacheCommunicationLog(requestS);

    // A false result is treated as "nobody handles this command". An unhandled "foo" is answered
    // with "fooResult" and code 0 through the queue. data is moved into the call and must not be
    // read after it.
    if (!bus().dispatchEvent(cmd, std::move(data))) {
        QKLog::logWarning(TAG, NOT_SUPPORTED_MSG);
        SendMsgToGame(cmd + "Result", failureReply(NOT_SUPPORTED_MSG), true);
    }
}

// Wraps a reply as {"cmd": ..., "data": ...} and sends it one of two ways: lineUp true appends it
// to the queue that flush empties, false uses a one-shot timer that ignores the queue. A direct
// reply can therefore overtake queued ones.
void QKSdkManager::SendMsgToGame(const std::string& cmd, const Json& data, bool lineUp) {
    Json envelope = Json::object();
    envelope["cmd"] = cmd;
    // A reply without data carries {} instead of null, so the game can read members without a null
    // check. Lists and other values pass unchanged.
    envelope["data"] = (data.is_null() || data.is_discarded()) ? Json::object() : data;
    const std::string text = dumpJson(envelope);
    QKLog::logInfo(TAG, QKLogMask::maskText(text));
    // The log records the reply when it is made, not when it is delivered; an entry here does not
    // prove that the game has received it.
    if (otherReplies().count(cmd)) CacheChannelInfoResultLog(text);
    else CacheCommunicationLog(text);

    QKSdkManager& self = Instance();
    if (lineUp) {
        self.responseCacheList.push_back(text);
        return;
    }
    // The delay keeps the game's handler from being called inside the JsonAPI call that asked for
    // the reply. The text is captured by value and the handler is looked up when the timer fires,
    // so a handler swapped in the meantime is the one that gets it.
    kestle::Handle<QKSdkManager> handle(&self);
    QKTimer::callLater(
        0.05f,
        [handle, text] {
            auto m = handle.lock();
            if (!m) return;
            if (auto cb = m->responeCallback) cb(text); // no handler: dropped
        },
        &self.gameObject());
}

void QKSdkManager::ExitGame() {
    // The application quits only when no listener took the exit command; a channel with its own
    // exit flow can answer it instead.
    if (!bus().dispatchEvent(Cmd::CMD_EXITGAME)) kestle::Application::quit();
}

std::vector<std::string> QKSdkManager::getAllAdvBaseTypes() {
    std::vector<std::string> out;
    // Types come out in load order and are not made unique, so two modules with the same main type
    // give two entries. An empty or unknown type is left out.
    for (const auto& module : Instance().moduleObjectCache) {
        auto channel = std::dynamic_pointer_cast<QKSdkModule>(module);
        if (!channel) continue;
        std::string type = channel->getAdvMainType();
        if (!type.empty() && Ad::QKAdvBase::isAdvType(type)) out.push_back(std::move(type));
    }
    return out;
}

// ---- the commands the manager answers ------------------------------------------------

void QKSdkManager::onSetVersion() {
    isSetVersion = true; // the queue flows from the next flush on
    kestle::Handle<QKSdkManager> self(this);
    // The callback comes at once or after the first remote-configuration request has ended.
    // Replies queued earlier can go out meanwhile, and the channel information follows them. The
    // handle covers a manager that is gone by then.
    QKCop::getTrimCopString([self](const std::string&) {
        if (auto m = self.lock()) m->onTrimmedCop();
    });
}

void QKSdkManager::onTrimmedCop() {
    // Queued before the ad listeners are added, so the channel information stands ahead of the
    // replies those listeners make.
    SendMsgToGame(Cmd::RECMD_CHANNELINFO_RESULT, GetSetVersionInfoData(), true);
    // Added only now because the reply above already contains the merged configuration; the game
    // hears separately only about later changes.
    registerListener(Cmd::CMD_SDK_COP_DID_CHANGE, copDidChangeListener_,
                     [](QKSdkManager&, QKEvent&) { SendMsgToGame(Cmd::RECMD_COPINFO_RESULT, resultCopInfo(), true); });
    registerListener(Cmd::CMD_OPEN_ADV, openAdvListener_, [](QKSdkManager& m, QKEvent& e) {
        e.stopDispatch();
        m.onOpenAdv(e.param());
    });
    registerListener(Cmd::CMD_CLOSE_ADV, closeAdvListener_, [](QKSdkManager& m, QKEvent& e) {
        e.stopDispatch();
        m.onCloseAdv(Cmd::CMD_CLOSE_ADV, e.param());
    });
    registerListener(Cmd::CMD_CLOSE_NATIVE_ADV, closeNativeAdvListener_, [](QKSdkManager& m, QKEvent& e) {
        e.stopDispatch();
        m.onCloseAdv(Cmd::CMD_CLOSE_NATIVE_ADV, e.param());
    });
    // Clicks share onCloseAdv with the two close commands, since all three have the same request
    // fields and reply form; the command name picks the action.
    registerListener(Cmd::CMD_CLICK_NATIVE_ADV, clickNativeAdvListener_, [](QKSdkManager& m, QKEvent& e) {
        e.stopDispatch();
        m.onCloseAdv(Cmd::CMD_CLICK_NATIVE_ADV, e.param());
    });
    // The check runs after the channel information is queued, so a reply queued by its listener
    // lands behind it.
    if (QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge)->isSupportLaunchReward)
        bus().dispatchEvent(Cmd::CMD_CHECK_LAUNCH_REWARD, Json::object());
}

void QKSdkManager::onOpenAdv(const Json& request) {
    const std::string advId = QKTools::getStringValue(request, "advId", "");
#if HOLE_DEBUG_TOOLS
    // Developer builds only: the debug panel's "every ad succeeds" switch.
    if (Ad::QKAdvManagerHost::isReturnSuccess) {
        // No ad is requested here. The item is marked as successful with one showing, so the game
        // receives the same two replies as after a real success.
        Ad::QKAdvItem item(advId, request);
        item.actualShowCount = 1;
        item.openSuccess(nullptr);
        SendMsgToGame(Cmd::RECMD_OPENADV_RESULT, resultOpenAdv(item), true);
        SendMsgToGame(Cmd::RECMD_REWARDADV_RESULT, resultRewardAdv(item), true);
        return;
    }
#endif
    // A success sends two replies in a fixed order, the open result and then the reward. A failure
    // sends only the open result, so code 0 is never followed by a reward. It captures nothing, so
    // the ad system may call it at any later time without holding this manager.
    auto onResult = [](const std::shared_ptr<Ad::QKAdvItem>& item) {
        if (!item) {
            QKLog::logError(TAG, "openAdv: the ad manager answered without an ad item");
            return;
        }
        const bool success = item->state() == Ad::QKAdvItem::ItemState::success;
        if (!success) QKLog::logError(TAG, "error:" + dumpJson(item->errStack()));
        SendMsgToGame(Cmd::RECMD_OPENADV_RESULT, resultOpenAdv(*item), true);
        if (success) SendMsgToGame(Cmd::RECMD_REWARDADV_RESULT, resultRewardAdv(*item), true);
    };
    auto ads = Ad::QKAdvManagerHost::current();
    if (!ads) {
        // No ad system in this build: a failure the game can show, never a reward.
        auto item = std::make_shared<Ad::QKAdvItem>(advId, request);
        // The failed item goes through the same onResult as a real answer, which keeps the logging
        // and the reply form identical.
        item->openFail(Tools::QKError(0, QKConstant::ADV_SDK_IS_NOT_INIT, "QKAdvManager"));
        onResult(item);
        return;
    }
    ads->openAdv(advId, request, onResult);
}

void QKSdkManager::onCloseAdv(const std::string& cmd, const Json& request) {
    const std::string reply = cmd + "Result";
    const std::string advId = QKTools::getStringValue(request, "advId", "");
    auto ads = Ad::QKAdvManagerHost::current();
    if (!ads) {
        // Starts from the success payload and overwrites code and msg, so the game still gets back
        // its advId, tag and userData to match the reply.
        Json r = resultCloseAdv(request);
        r["code"] = 0;
        r["msg"] = QKConstant::ADV_SDK_IS_NOT_INIT;
        QKLog::logError(TAG, cmd + ": " + QKConstant::ADV_SDK_IS_NOT_INIT);
        SendMsgToGame(reply, r, true);
        return;
    }
    // Only closeType 1 passes true to the ad system; a missing closeType counts as 0 and passes
    // false, as the native command does.
    if (cmd == Cmd::CMD_CLOSE_ADV) ads->closeAdv(advId, QKTools::getIntValue(request, "closeType", 0) == 1);
    else if (cmd == Cmd::CMD_CLOSE_NATIVE_ADV) ads->closeAdv(advId, false);
    else ads->clickAdv(advId);
    // Confirms that the request was handed on; it carries no result from the ad system.
    SendMsgToGame(reply, resultCloseAdv(request), true);
}

void QKSdkManager::onPostTallisor(const Json& data) {
    bool accepted = false;
    if (!data.is_array()) {
        QKLog::logError(TAG, "postTallisor: the data is not a list of texts");
    } else {
        std::vector<std::string> texts;
        bool ok = true;
        // All or nothing: a single entry that is not a text rejects the whole list. ["a", 1] posts
        // nothing and is answered with code 0, so the game never has to guess which part was
        // taken.
        for (const auto& v : data) {
            if (!v.is_string()) {
                ok = false;
                break;
            }
            texts.push_back(v.get<std::string>());
        }
        if (!ok) QKLog::logError(TAG, "postTallisor: the data is not a list of texts");
        else accepted = Statis::QKStatisManager::Instance().postStatisTypeNameData(texts);
    }
    Json r = Json::object();
    r["code"] = accepted ? 1 : 0;
    r["msg"] = accepted ? "success" : "failed";
    SendMsgToGame(Cmd::RECMD_POSTTALLISOR_RESULT, r, true);
}

void QKSdkManager::onGetAdvState(const Json& data) {
    auto ads = Ad::QKAdvManagerHost::current();
    Json states = Json::object();
    // A missing or malformed "advIds" leaves the states empty, and the reply is still sent.
    // Entries are keyed by ad id, so an id listed twice appears once.
    const Json* ids = QKTools::GetJsonData(data, "advIds");
    if (ids && ids->is_array()) {
        for (const auto& id : *ids) {
            if (!id.is_string()) {
                QKLog::logWarning(TAG, "getAdvState: ad id is not a text: " + dumpJson(id));
                continue;
            }
            const std::string advId = id.get<std::string>();
            // Without an ad system each id is reported as having no ad, rather than being left
            // out.
            states[advId] = ads ? ads->getAdvPreloadState(advId) : QKConstant::ADV_PRELOAD_STATE_NOAD;
        }
    }
    Json r = Json::object();
    r["states"] = std::move(states);
    r["userData"] = QKTools::getStringValue(data, "userData", "");
    SendMsgToGame(Cmd::RECMD_GETADVSTATE_RESULT, r, true);
}

// ---- reply payloads ------------------------------------------------------------------

Json QKSdkManager::GetBaseChannelInfoData() {
    auto m = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge);
    // The remote-configuration game id wins; the project id is used when it is missing or empty.
    std::string gameId = QKConfig::getStringValue("s_sdk_cop_game_id", "");
    if (gameId.empty()) gameId = QKConfig::getStringValue("s_prj_id", "");
    Json j = Json::object();
    j["appName"] = m->appName;
    j["gameName"] = Tools::QKUserDevice::gameName();
    j["gameId"] = gameId;
    j["gameLanguage"] = m->gameLanguage;
    j["channelName"] = m->channelName;
    // Switches count as on only when the value is exactly 1. The defaults differ: with no settings
    // at all, licence and age information are hidden, while starting by touch is on.
    j["isShowLicenceInfo"] = QKConfig::getIntValue("i_sdk_licence_info_mode", 0) == 1;
    j["licenceInfo"] = QKConfig::getStringValue("s_sdk_licence_info", "");
    j["isShowAgeLevelInfo"] = QKConfig::getIntValue("i_sdk_age_level_info_mode", 0) == 1;
    j["ageLevelInfo"] = QKConfig::getStringValue("s_sdk_age_level_info", "");
    j["isStartGameByTouch"] = QKConfig::getIntValue("i_sdk_start_game_by_touch", 1) == 1;
    j["isSupportUserCloudStorage"] = m->isSupportUserCloudStorage;
    j["webglVersion"] = m->webglVersion;
    return j;
}

Json QKSdkManager::GetSetVersionInfoData() {
    auto m = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge);
    // The setting may be an object or a text holding JSON. A text is parsed in place, from a copy,
    // and whatever is not an object in the end becomes {}: the text "[1]" parses to a list and is
    // then replaced.
    Json payInfo = QKConfig::GetJsonData("o_sdk_pay_info").value_or(Json::object());
    if (payInfo.is_string() && !kestle::parseJson(payInfo.get<std::string>(), payInfo)) payInfo = Json::object();
    if (!payInfo.is_object()) payInfo = Json::object();

    Json j = Json::object();
    j["appName"] = m->appName;
    j["cardType"] = m->cardType;
    j["isPayEnabled"] = m->isPayEnabled;
    j["payInfo"] = std::move(payInfo);
    j["isShareEnabled"] = m->isShareEnabled;
    j["isSupportRecordShare"] = m->isSupportRecordShare;
    j["isSupportInstallShortcut"] = m->isSupportInstallShortcut;
    j["isSupportFollowOfficialAccount"] = m->isSupportFollowOfficialAccount;
    j["isSupportFavoriteGuide"] = m->isSupportFavoriteGuide;
    j["isSupportHeadlineImRank"] = m->isSupportHeadlineImRank;
    j["isSupportLaunchReward"] = m->isSupportLaunchReward;
    j["isSupportUserCloudStorage"] = m->isSupportUserCloudStorage;
    j["qksdkVersion"] = QKConfig::getStringValue("s_sdk_version", "");
    j["packageVersion"] = QKConfig::getStringValue("s_sdk_app_version_name", "");
    j["copChannelId"] = QKCop::copChannelId();
    // A text member, not a nested object: the game has to parse it a second time.
    j["copInfo"] = QKCop::mergeJsonString();
    j["uuid"] = Tools::QKUserDevice::uuid();
    j["gameLanguage"] = m->gameLanguage;
    // The literal values from here on do not depend on the configuration. isQKMoreGame and
    // isShowUrlAdIcon start as false, and resultCopInfo computes them from their settings after a
    // later configuration change.
    for (const char* key : {"isThirdExit", "isAbout", "isMoreGame", "isQKMoreGame"}) j[key] = false;
    j["sdcardPath"] = "";
    j["isShowUrlAdIcon"] = false;
    j["cdkChannelId"] = "";
    for (const char* key : {"isJumpLeisureEnabled", "isUseSdkRank", "isSupportClipboardData", "isSupportFindMinigames"})
        j[key] = false;
    j["findMinigamesImageUrl"] = "";
    j["isSupportRecommendationBtn"] = false;
    j["is4399Watermark"] = false;
    j["referenceBannerHeight"] = 0;
    j["channelUserId"] = "";
    j["isNewUser"] = false;
    j["loginDays"] = 0;
    j["isSupportChannelMoreGameBox"] = false;
    j["isSupportChannelBlockAd"] = false;
    j["isSupportJumpList"] = m->isSupportJumpList;
    for (const char* key : {"isSupportSubscribe", "isSupportGridAd", "isSupportVideoRank"}) j[key] = false;
    j["customerServiceInfo"] = Json::array();
    j["isSupportContentSecurityCheck"] = false;
    j["appIdOrPkgName"] = "";
    j["isSupportVibrate"] = m->isSupportVibrate;
    j["isSupportOpenUrl"] = false;
    j["isSupportUserInfo"] = m->isSupportUserInfo;
    j["webglVersion"] = m->webglVersion;
    return j;
}

Json QKSdkManager::resultCopInfo() {
    Json j = Json::object();
    // The three flags are derived from whether a setting has content, so clearing an address or
    // the promotion data in the configuration turns its feature off.
    j["isShowUrlAdIcon"] = !QKConfig::getStringValue("s_sdk_adv_h5_url", "").empty();
    j["isQKMoreGame"] = !QKConfig::getStringValue("s_sdk_qk_more_game_url", "").empty();
    j["isSupportJumpList"] = !QKConfig::getStringValue("s_sdk_inner_promotion_data", "").empty();
    j["copInfo"] = QKCop::mergeJsonString();
    return j;
}

Json QKSdkManager::resultOpenAdv(const Ad::QKAdvItem& item) {
    const bool success = item.state() == Ad::QKAdvItem::ItemState::success;
    Json j = Json::object();
    j["code"] = success ? 1 : 0;
    // On failure msg holds the error stack as JSON text, and type, rewardType and actualShowCount
    // are absent; read them only when code is 1.
    j["msg"] = success ? std::string("成功") : dumpJson(item.errStack());
    j["advId"] = item.advId;
    j["tag"] = item.tag;
    j["userData"] = QKTools::getStringValue(item.advData, "userData", "");
    if (success) {
        j["type"] = QKTools::getStringValue(item.advData, "type", "");
        j["rewardType"] = QKTools::getStringValue(item.advData, "rewardType", "");
        j["actualShowCount"] = item.actualShowCount;
    }
    return j;
}

Json QKSdkManager::resultRewardAdv(const Ad::QKAdvItem& item) {
    Json j = Json::object();
    // Fixed to success: the callers build this payload only for an item that was opened
    // successfully.
    j["code"] = 1;
    j["msg"] = "成功";
    j["advId"] = item.advId;
    j["tag"] = item.tag;
    j["actualShowCount"] = item.actualShowCount;
    j["userData"] = QKTools::getStringValue(item.advData, "userData", "");
    return j;
}

Json QKSdkManager::resultCloseAdv(const Json& data) {
    auto advId = QKTools::getStringValue(data, "advId");
    auto tag = QKTools::getStringValue(data, "tag");
    // The tag falls back to the ad id: {"advId": "a1"} is answered with tag "a1". If both are
    // missing, both members are null, not empty texts.
    if (!tag) tag = advId;
    Json j = Json::object();
    j["code"] = 1;
    j["msg"] = "成功";
    j["advId"] = advId ? Json(*advId) : Json();
    j["tag"] = tag ? Json(*tag) : Json();
    j["userData"] = QKTools::getStringValue(data, "userData", "");
    return j;
}

// ---- command logs --------------------------------------------------------------------

void QKSdkManager::appendLog(std::deque<Json>& log, const std::string& text, bool& warned, const char* which) {
    // The entry is masked before it is stored, so whoever reads these lists later sees only the
    // shortened ids.
    Json entry = Json::object();
    entry["time"] = QKTools::GetTime(TIME_FORMAT);
    entry["log"] = QKLogMask::maskText(text);
    log.push_back(std::move(entry));
    // A loop, not a single removal, because logCapacity can be lowered while entries exist: going
    // from 2000 to 10 trims the list to 10 at the next entry.
    while (log.size() > logCapacity && !log.empty()) {
        log.pop_front();
        if (!warned) {
            // The caller keeps one flag for each log, so a full log warns once and not on each
            // further entry.
            warned = true;
            QKLog::logWarning(TAG, std::string(which) + " is full (" + std::to_string(logCapacity) +
                                       " entries); the oldest entries are dropped");
        }
    }
}

void QKSdkManager::CacheChannelInfoResultLog(const std::string& text) {
    auto& self = Instance();
    appendLog(self.otherLogList, text, self.otherLogWarned_, "otherLogList");
}

void QKSdkManager::CacheCommunicationLog(const std::string& text) {
    auto& self = Instance();
    appendLog(self.communicationLogList, text, self.communicationLogWarned_, "communicationLogList");
}

void QKSdkManager::resetForTests() {
    // Only shared settings and hosts are reset here. The manager's own members, such as the queue,
    // the callbacks and finished_, keep their values.
    QKModuleHost::setCurrent(nullptr);
    Ad::QKAdvManager::resetForTests();
    Modulecheck::Common::MCQKManager::resetForTests();
    moduleLoadTimeoutSeconds = 10.0f;
    logCapacity = 2000;
    debugPanelInit = nullptr;
}

} // namespace QKSDK::Base
