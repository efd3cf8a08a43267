/*
 * Runs the debug panel: Show fills it from stored settings and the city list, and the nested
 * listener turns its clicks into bus events, text windows, notices and stored settings. Settings
 * changed on the panel go to storage under the keys that Show reads, so they return at the next
 * opening. The host check, the white-list check and the storage read finish in callbacks, so what
 * they gather lives in shared pointers captured by the lambdas. The white-list result is a static
 * flag, which also unlocks the ad switch.
 */
#include "qksdk/GoldFinger/QKGoldFingerManager.h"
#if HOLE_DEBUG_TOOLS

#include "platform/kestle/Application.h"
#include "platform/kestle/JsonRead.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/Ad/QKAdvRecord.h"
#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/GoldFinger/QKGoldFingerTextWindow.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKPlayerPrefs.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/Tools/QKUserDevice.h"
#include "qksdk/UI/QKChoiceDialog.h"
#include "qksdk/UI/QKSimpleDialog.h"

#include <any>
#include <exception>
#include <set>

namespace QKSDK::GoldFinger {

using Base::QKConfig;
using Tools::QKLog;
using Tools::QKStorageManager;
using Tools::QKTools;
using UI::QKSimpleDialog;
using Json = QKGoldFingerManager::Json;

namespace {

// Shows a one-button message without a callback, for results that need no answer.
void notice(const std::string& title, const std::string& content, const std::string& button = "确定") {
    QKSimpleDialog::ShowDialog(title, content, button, nullptr);
}

// An absent key becomes empty text, so a notice or query built from it has a blank in that place.
std::string configText(const std::string& key) { return QKConfig::getStringValue(key, ""); }

// Only the exact text "true" counts as on; an absent key or any other spelling reads as off.
bool storedFlag(const std::string& key) { return QKStorageManager::getStorage(key, "false") == "true"; }

// Strings lose their JSON quotes, null becomes empty text and booleans become True or False. The
// rest keeps its JSON form, so 1.5 stays 1.5 and [1,2] stays [1,2].
std::string plainText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    return v.dump();
}

// Takes the bytes over one by one without checking that they are text; no content gives empty
// text.
std::string bytesText(const std::optional<Tools::Bytes>& b) { return b ? std::string(b->begin(), b->end()) : ""; }

// The file the storage tests write straight into the SDK's folder, away from its keys.
std::optional<std::string> rawTestFile() {
    // The join may give no path, so each caller tests the result before it touches the file.
    return QKTools::SafeJoin(kestle::Application::persistentDataPath() + "/qksdk",
                             QKGoldFingerManager::STORAGE_TEST_FILE, QKGoldFingerManager::TAG);
}

} // namespace

// ---- opening ---------------------------------------------------------------------------

void QKGoldFingerManager::Show() {
    // A panel whose canvas is gone is rebuilt with a new listener; a living one is filled again
    // below and shown.
    if (!goldFingerPanel || !goldFingerPanel->canvasObject()) {
        goldFingerPanel = std::make_shared<QKGoldFingerPanel>();
        goldFingerPanel->SetGoldFingerPanelListener(std::make_shared<QKGoldFingerPanelListenerImpl>());
    }
    // The city list, each resource entry once however often the panel opens.
    cityIdList.clear();
    cityIdsFull.clear();
    cityIdsMap.clear();
    std::optional<Json> cities;
    // A malformed list throws here. It is only logged, so the panel still opens, just without
    // cities.
    try {
        cities = QKTools::Readjson(CITY_IDS_FILE_NAME);
    } catch (const std::exception& e) {
        QKLog::logError(TAG, std::string("qkCityIds is not JSON: ") + e.what());
    }
    if (cities && cities->is_array()) {
        for (const auto& entry : *cities) {
            // A skipped entry takes no index, so positions in the three containers stay in step.
            if (!entry.is_string()) continue;
            const std::string full = entry.get<std::string>();
            // The id is the part before the first underscore: 12_abc gives 12. Without an
            // underscore the search returns npos and the whole text is the id.
            const std::string id = full.substr(0, full.find('_'));
            cityIdsFull.push_back(full);
            cityIdList.push_back(id);
            // The entry has just been pushed, so its index is the size less one: the third entry
            // kept gets 2. A repeated id keeps the index of its first entry.
            cityIdsMap.emplace(id, static_cast<int>(cityIdsFull.size()) - 1);
        }
    } else if (cities) {
        QKLog::logError(TAG, "qkCityIds is not a list of texts");
    }

    QKGoldFingerPanel& p = *goldFingerPanel;
    std::string city = QKStorageManager::getStorage("copDebugCityId", "0");
    // "0", which is also the default for an absent key, means that no city was chosen; the first
    // of the list then takes its place.
    if (city == "0" && !cityIdList.empty()) city = cityIdList.front();
    auto it = cityIdsMap.find(city);
    // An id that the list lacks falls back to entry 0 for display; storage keeps the old id until
    // a city is selected.
    const int index = it == cityIdsMap.end() ? 0 : it->second;
    // Without a city list there is no current city to show.
    p.SetCityId(cityIdsFull.empty() ? "" : "【" + cityIdsFull[static_cast<size_t>(index)] + "】");
    p.SetCityIds(index, cityIdsFull);
    p.SetTemplateId(QKStorageManager::getStorage("copDebugTemplateId", ""));
    p.SetCopDebugOpen(storedFlag("isCopDebugOpen"));
    p.SetTestStatisticsStatus(storedFlag("isTestStatisticsOpen"));
    p.SetTestUserId(QKStorageManager::getStorage("testUserId", ""));

    // Becomes true only when a listener answers with a bool that is true. No listener, an empty
    // answer or another type leaves it false, since the pointer form of any_cast returns null on a
    // mismatch instead of throwing.
    bool pass = false;
    auto answer = Event::QKSDKEventDispatcher::getInstance().dispatchWithReturn("/c/securityCheckStatus");
    if (answer && answer->has_value())
        if (const bool* b = std::any_cast<bool>(&*answer)) pass = *b;
    p.SetContentSecurityCheckStatus(pass);
    p.Show();
}

void QKGoldFingerManager::AttachFocusedInput(kestle::GameObject* inputObject) {
    // The focused field is static in the panel class, so it could be set without a panel; the test
    // drops the call until Show has built one.
    if (goldFingerPanel) QKGoldFingerPanel::AttachFocusedInput(inputObject);
}

void QKGoldFingerManager::DetachFocusedInput(kestle::GameObject* inputObject) {
    if (goldFingerPanel) QKGoldFingerPanel::DetachFocusedInput(inputObject);
}

// ---- pieces ----------------------------------------------------------------------------

std::vector<std::string> QKGoldFingerManager::logEntries(const std::deque<Json>& log) {
    std::vector<std::string> out;
    // A record without a time shows 0, and one without a text keeps only its time line. Time 5 and
    // log x give 【5】 with x on the next line.
    for (const auto& r : log)
        out.push_back("【" + QKTools::getStringValue(r, "time", "0") + "】\n" + QKTools::getStringValue(r, "log", "") +
                      "\n");
    return out;
}

std::vector<std::string> QKGoldFingerManager::logEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Plain lines have no separate time field, so they gain only the line break.
    for (const auto& l : lines) out.push_back(l + "\n");
    return out;
}

std::string QKGoldFingerManager::configDump(const std::string& jsonText) {
    // Empty text is read as an empty object, so it gives an empty dump without the warning below.
    auto doc = kestle::parseJsonOpt<Json>(jsonText.empty() ? "{}" : jsonText);
    if (!doc || !doc->is_object()) {
        QKLog::logWarning(TAG, "configuration to dump is not a JSON object");
        // Gives the loop below an object to walk, so bad input ends as empty text instead of an
        // exception.
        doc = Json::object();
    }
    std::string out;
    // Writes one line per top-level key: a = true and b = "x" become 【a】=【True】 and 【b】=【x】.
    // Nested objects stay on their key's line as JSON.
    for (const auto& [key, value] : doc->items()) out += "【" + key + "】=【" + plainText(value) + "】\n";
    return out;
}

std::string QKGoldFingerManager::whiteListUrl(const std::string& userId) {
    // An address in the configuration takes precedence; the built-in one is only the default.
    const std::string base =
        QKConfig::getStringValue("s_sdk_common_check_white_user_url", Base::QKServiceHosts::checkWhiteUserAddress());
    // The platform is sent as H5 whatever device the code runs on.
    const Tools::QKHttp::Params query = {{"gameId", configText("s_prj_id")},
                                         {"userId", userId},
                                         {"channelId", configText("s_sdk_cop_channel_id")},
                                         {"platform", "H5"}};
    return Tools::QKHttp::buildUrl(base, &query);
}

std::optional<std::string> QKGoldFingerManager::hostAddress(const std::string& url) {
    // Cuts an address down to scheme, host and port, so that many URLs on one host become one
    // address to probe. Text without "://", or with nothing before it, gives no address.
    const size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return std::nullopt;
    const std::string scheme = url.substr(0, sep);
    // Only letters, digits, plus, minus and dot are allowed in the scheme, which drops texts that
    // merely contain "://" further on, such as a sentence with spaces.
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    // The host part ends at the first slash, question mark or hash. Without one the search returns
    // npos, and the count is still so large that substr stops at the end of the text.
    std::string authority = url.substr(sep + 3, url.find_first_of("/?#", sep + 3) - (sep + 3));
    // Credentials in an address are neither logged nor probed.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A port alone, such as :8080, names no host and is dropped like an empty one.
    if (authority.empty() || authority.front() == ':') return std::nullopt;
    return scheme + "://" + authority;
}

// ---- host check --------------------------------------------------------------------------

void QKGoldFingerManager::VerifyValidHost() {
    const auto urls = QKTools::GetConfigUrl(QKConfig::mergeJsonData());
    QKLog::logInfo(TAG, "length:" + std::to_string(urls.size()));
    std::vector<std::string> addresses;
    std::set<std::string> seen;
    for (const auto& u : urls) {
        auto a = hostAddress(u);
        // insert reports whether the address is new, so each host is kept once, in the order of
        // its first appearance.
        if (!a || !seen.insert(*a).second) continue;
        QKLog::logInfo(TAG, "address:" + *a);
        addresses.push_back(*a);
    }
    // Shown before the probes start, because the outcome comes only from finish.
    notice("温馨提示", "耗费时间较长，请稍候", "关闭");
    QKLog::logInfo(TAG, "length:" + std::to_string(addresses.size()));

    struct Tally {
        size_t expected = 0, count = 0;
        std::vector<std::pair<std::string, std::string>> errors;
    };
    auto tally = std::make_shared<Tally>();
    // Set before the first probe, so that an answer arriving at once cannot match a total that is
    // still 0 or too small. The counter is a plain number and needs the callbacks to come one at a
    // time.
    tally->expected = addresses.size();
    auto finish = [tally] {
        QKLog::logInfo(TAG, "校验结束:count=" + std::to_string(tally->count));
        // Also the case when no address was found, so a configuration without URLs is reported as
        // passed.
        if (tally->errors.empty()) {
            notice("温馨提示", "校验通过", "确认");
            return;
        }
        std::string text = "错误信息:\n";
        // Errors stand in the order the answers came in, numbered from 0.
        for (size_t i = 0; i < tally->errors.size(); ++i)
            text += "(" + std::to_string(i) + ")url:" + tally->errors[i].first + "\n错误信息:" + tally->errors[i].second +
                    "\n";
        QKSimpleDialog::ShowDialog("域名访问错误信息", text, "关闭", true, nullptr);
    };
    // Nothing to check: the check ends at once instead of waiting for answers that never come.
    if (addresses.empty()) {
        finish();
        return;
    }
    for (const auto& a : addresses)
        Tools::QKHttp::CheckConnection(a, [tally, finish](const std::string& address, const std::string& error) {
            // Successes and failures both count: with three addresses, finish runs on the third
            // answer. A probe that never called back would keep the result from being shown.
            ++tally->count;
            if (!error.empty()) tally->errors.emplace_back(address, error);
            if (tally->count == tally->expected) finish();
        });
}

// ---- white list --------------------------------------------------------------------------

void QKGoldFingerManager::checkWhiteUser(std::shared_ptr<std::vector<std::pair<std::string, std::string>>> pending) {
    // Tries the queued identifiers one at a time: each call takes the front one and asks the
    // server, and after a negative answer the dialog's button calls again with the same queue. The
    // first positive answer ends the chain. This record is what the game receives in both positive
    // cases.
    const Json whiteRecord = {{"code", 1}, {"isWhiteUser", true}, {"msg", "当前用户是白名单用户"}};
    // Once set, the flag holds for the rest of the run. No new request is made, but the game is
    // still sent the result again.
    if (isWhiteUser) {
        notice("提示", "当前用户是白名单用户，若要更新状态请重启后重新请求");
        Base::QKSdkManager::SendMsgToGame("/c/checkDebugWhiteUserResult", whiteRecord, true);
        return;
    }
    if (pending->empty()) {
        notice("提示", "没有可用userId");
        return;
    }
    // Copies the pair; a reference to the front element would dangle after the erase below.
    const auto [tag, userId] = pending->front();
    pending->erase(pending->begin());
    const std::string url = whiteListUrl(userId);
    // Tested before the request, so a wrongly configured address is shown to the user in full.
    if (!Tools::QKHttp::isAbsoluteUrl(url)) {
        notice("提示", "无法从服务器获取白名单信息：：" + url + " is not an absolute URL");
        return;
    }
    Tools::QKHttp::GetString(
        url,
        [pending, tag, userId, whiteRecord](const std::string& data) {
            QKLog::logInfo(TAG, "data:" + data);
            auto doc = kestle::parseJsonOpt<Json>(data);
            // An answer that cannot be parsed ends the chain, as a failed request does:
            // identifiers still in the queue are not tried.
            if (!doc) {
                notice("提示", "服务器数据不是json：" + data);
                return;
            }
            const std::string who = "用户id：" + userId + "(" + tag + ")";
            // The default 0 makes an answer without a code count as not white-listed.
            if (QKTools::getIntValue(*doc, "code", 0) == 1) {
                // Set before the notice and the message to the game, so whatever they trigger
                // already sees the new state.
                isWhiteUser = true;
                notice("提示", who + "是白名单用户，本次运行生效");
                Base::QKSdkManager::SendMsgToGame("/c/checkDebugWhiteUserResult", whiteRecord, true);
                return;
            }
            // The next request starts only from this button. The captured pointer keeps the queue
            // alive until then.
            QKSimpleDialog::ShowDialog("提示",
                                       who + "不是白名单用户,服务器错误信息：" + QKTools::getStringValue(*doc, "msg", "") +
                                           "。点击确定继续。",
                                       "确定", [pending] {
                                           // The next identifier, while there is one.
                                           if (!pending->empty()) checkWhiteUser(pending);
                                       });
        },
        [](const std::string& error) { notice("提示", "无法从服务器获取白名单信息：：" + error); });
}

// ---- storage tests -----------------------------------------------------------------------

void QKGoldFingerManager::writeStorageTest() {
    // Writes along four routes: preferences get storage_test1, the raw file storage_test2, and the
    // storage manager storage_test3 twice, as text and as bytes. The number read back later tells
    // the routes apart.
    Tools::QKPlayerPrefs::SetString(STORAGE_TEST_PREF, "storage_test1");
    if (auto path = rawTestFile()) {
        try {
            QKTools::WriteAllText(*path, "storage_test2");
        } catch (const std::exception& e) {
            // A failed raw write is only logged, so the two storage manager routes are still
            // tried.
            QKLog::logError(TAG, std::string("storage test file not written: ") + e.what());
        }
    }
    // The argument's type, text here and bytes below, decides which kind of write is made.
    QKStorageManager::writeFile(STORAGE_TEST, std::string("storage_test3"));
    const std::string three = "storage_test3";
    QKStorageManager::writeFile(STORAGE_TEST_BYTE, Tools::Bytes(three.begin(), three.end()));
    notice("写入storage_test", "storage_test1\nstorage_test2\nstorage_test3", "OK");
}

void QKGoldFingerManager::readStorageTest() {
    // Shared because both asynchronous reads append to it and may do so after this function has
    // returned.
    auto text = std::make_shared<std::string>();
    *text = "persistentDataPath:" + kestle::Application::persistentDataPath() + "\n";
    *text += "playerpref:" + Tools::QKPlayerPrefs::GetString(STORAGE_TEST_PREF, "") + "\n";
    std::string raw;
    // A file that is missing or has no usable path leaves the value blank after its label, and the
    // report goes on.
    if (auto path = rawTestFile()) raw = QKTools::ReadAllText(*path).value_or("");
    *text += "file:" + raw + "\n";
    *text += "readFileSync:" + QKStorageManager::readFileSync(STORAGE_TEST).value_or("") + "\n";
    *text += "readFileByteSync:" + bytesText(QKStorageManager::readFileByteSync(STORAGE_TEST_BYTE)) + "\n";
    auto answers = std::make_shared<int>(0);
    // Runs after each of the two asynchronous reads and acts on the second: the count 1 returns, 2
    // goes on. The deletions must wait for that, because removing a key earlier could leave the
    // other read with nothing to find.
    auto done = [text, answers] {
        if (++*answers < 2) return;
        // The test leaves nothing behind.
        Tools::QKPlayerPrefs::DeleteKey(STORAGE_TEST_PREF);
        if (auto path = rawTestFile()) QKTools::DeleteFile(*path);
        QKStorageManager::deleteFile(STORAGE_TEST);
        QKStorageManager::deleteFile(STORAGE_TEST_BYTE);
        notice("读取storage_test", *text, "OK");
    };
    // Naming the action type selects the text read; the second call names the bytes one. Their
    // answers may come in either order, since each adds its own labelled line.
    QKStorageManager::readFile(STORAGE_TEST, Tools::QKStorageInterface::TextAction(
                                                 [text, done](std::optional<std::string> s) {
                                                     *text += "readFile(string):" + s.value_or("") + "\n";
                                                     done();
                                                 }));
    QKStorageManager::readFile(STORAGE_TEST_BYTE, Tools::QKStorageInterface::BytesAction(
                                                      [text, done](std::optional<Tools::Bytes> b) {
                                                          *text += "readFile(byte):" + bytesText(b) + "\n";
                                                          done();
                                                      }));
}

// ---- the listener ------------------------------------------------------------------------

using Impl = QKGoldFingerManager::QKGoldFingerPanelListenerImpl;

// Each case either opens something directly or sends a command over the bus. The second argument
// is not used by any of them.
void Impl::onClick(int type, const Json&) {
    auto& bus = Event::QKSDKEventDispatcher::getInstance();
    switch (type) {
    case CLICK_TYPE_COMMUNICATION_LOG_BUTTON:
        QKGoldFingerTextWindow::Show(true, logEntries(Base::QKSdkManager::Instance().communicationLogList), 10, nullptr);
        break;
    case CLICK_TYPE_OTHER_LOG_BUTTON:
        QKGoldFingerTextWindow::Show(true, logEntries(Base::QKSdkManager::Instance().otherLogList), 1, nullptr);
        break;
    case CLICK_TYPE_AD_LOG_BUTTON:
        QKGoldFingerTextWindow::Show(true, logEntries(Base::Ad::QKAdvRecord::GetAdvRecord()), 10, nullptr);
        break;
    case CLICK_TYPE_VERIFY_VALID_HOST: VerifyValidHost(); break;
    case CLICK_TYPE_SHOW_SIDE_BAR_ICON: {
        // Width and height are fractions of the screen, and the factor w / h makes the icon square
        // in pixels: on 1080 x 1920 they are 0.1 and 0.05625, 108 pixels each. A height of 0 gives
        // 0.0 instead of a division by zero.
        const double w = kestle::Screen::width(), h = kestle::Screen::height();
        bus.dispatchWithReturn("/c/showLaunchRewardIcon",
                               {{"style", {{"width", 0.1}, {"height", h > 0 ? 0.1 * w / h : 0.0}, {"left", 0}, {"top", 0.6}}}});
        break;
    }
    // The answer is not looked at, so nothing happens when no listener is registered for the
    // command.
    case CLICK_TYPE_HIDE_SIDE_BAR_ICON: bus.dispatchWithReturn("/c/hideLaunchRewardIcon"); break;
    case CLICK_TYPE_READ_TEST_STORAGE: readStorageTest(); break;
    case CLICK_TYPE_WRITE_TEST_STORAGE: writeStorageTest(); break;
    case CLICK_TYPE_ADVANCED_SETTING: bus.dispatchWithReturn("/c/openAdvancedSetting"); break;
    case CLICK_TYPE_PRIVACY_POLICY: bus.dispatchWithReturn("/c/showPrivacy", {{"type", "0"}}); break;
    case CLICK_TYPE_CLEAR_DATA:
        // Clearing hangs on the confirm button alone; the cancel button has no callback.
        UI::QKChoiceDialog::ShowDialog("清空数据", "将会清空该应用的全部数据", "确定", "取消",
                                       [] { QKStorageManager::clearData(); }, nullptr);
        break;
    case CLICK_TYPE_AD_SKIP:
        // Locked until checkWhiteUser has set the flag in this run.
        if (!isWhiteUser) {
            notice("提示", "请先验证并通过白名单校验");
            break;
        }
        // The accessor returns a reference, so the assignment flips the setting itself, and the
        // notice reads the new state back.
        Base::Ad::QKAdvManager::isReturnSuccess() = !Base::Ad::QKAdvManager::isReturnSuccess();
        notice("提示", Base::Ad::QKAdvManager::isReturnSuccess() ? "广告直接发奖已开启,本次生效" : "广告直接发奖已关闭");
        break;
    case CLICK_TYPE_LOG_SWITCH:
        // Flipped first, so that the notice names the state now in force.
        QKLog::setDebug(!QKLog::isDebug());
        notice("提示", QKLog::isDebug() ? "日志已打开" : "日志已关闭");
        break;
    // A type without a case here is logged and otherwise ignored.
    default: QKLog::logWarning(TAG, "unknown action " + std::to_string(type)); break;
    }
}

void Impl::onClose() { QKLog::logInfo(TAG, "关闭了金手指"); }
void Impl::onKeyBoardSwitchClick() { QKLog::logInfo(TAG, "onKeyBoardSwitchClick"); }

void Impl::onKeyboardClick(const std::string& value) {
    QKLog::logInfo(TAG, "点击了键盘:" + value);
    // Only the text is passed on; the target is the field set through AttachFocusedInput.
    if (goldFingerPanel) QKGoldFingerPanel::InputValue(value);
}

void Impl::onGameVersionClick() {
    notice("游戏版本号", "copVersion:" + configText("s_sdk_cop_version") + "\nprojectLog:" + configText("prjVersion") +
                           "\ntargetProjectBranch:" + configText("targetProjectBranch") +
                           "\ntargetProjectGitAddr:" + configText("targetProjectGitAddr"));
}

void Impl::onCopClick(int type) {
    std::string json;
    switch (type) {
    case COP_TYPE_DEFAULT: json = Base::QKCop::localJsonString(); break;
    case COP_TYPE_REMOTE: json = Base::QKCop::serviceJsonString(); break;
    case COP_TYPE_EFFECTIVE: json = Base::QKCop::mergeJsonString(); break;
    // An unknown type opens no window, whereas a known one with empty JSON opens an empty one.
    default: return;
    }
    QKGoldFingerTextWindow::Show(configDump(json), nullptr);
}

void Impl::onCityIdSelect(const std::string& cityIdFull) {
    if (goldFingerPanel) goldFingerPanel->SetCityId("【" + cityIdFull + "】");
    // Storage gets only the part before the underscore, 12 for 12_abc. Show cuts its entries the
    // same way, so the two cuts must stay alike for the choice to be found again.
    QKStorageManager::setStorage("copDebugCityId", cityIdFull.substr(0, cityIdFull.find('_')));
}

void Impl::onTemplateIdChanged(const std::string& templateId) {
    QKStorageManager::setStorage("copDebugTemplateId", templateId);
}

// The two texts are the ones storedFlag compares with; another spelling for on would read as off.
void Impl::onCopDebugSwitchClick(bool open) { QKStorageManager::setStorage("isCopDebugOpen", open ? "true" : "false"); }

void Impl::onTestStatisticSwitchClick(bool open) {
    QKStorageManager::setStorage("isTestStatisticsOpen", open ? "true" : "false");
}

void Impl::onTestUserIdChanged(const std::string& testUserId) { QKStorageManager::setStorage("testUserId", testUserId); }

void Impl::onGameGoldFingerVerifyClick() {
    // The queue holds at most two identifiers, the device's first and then the channel's. Empty
    // ones are left out, and if none remains checkWhiteUser says so.
    auto pending = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    if (auto id = Tools::QKUserDevice::uuid(); !id.empty()) pending->emplace_back("sdk", id);
    if (auto info = Base::QKChannelInfo::getTypeInfo(Base::QKChannelInfo::Type::channel); info && !info->channelUserId.empty())
        pending->emplace_back("channel", info->channelUserId);
    checkWhiteUser(pending);
}

// Dumps the merged configuration, the same source from which VerifyValidHost takes its URLs.
void Impl::onCConfigClick() { QKGoldFingerTextWindow::Show(configDump(QKConfig::mergeJsonString()), nullptr); }

void QKGoldFingerManager::resetForTests() {
    if (goldFingerPanel) goldFingerPanel->Destroy();
    goldFingerPanel.reset();
    // Static in the panel class, so it would outlive the panel and carry over into the next test.
    // Values already written to storage, such as copDebugCityId, are not reset here.
    QKGoldFingerPanel::focusedInputObject = {};
    QKGoldFingerTextWindow::closeAllForTests();
    isWhiteUser = false;
    cityIdList.clear();
    cityIdsFull.clear();
    cityIdsMap.clear();
}

} // namespace QKSDK::GoldFinger
#endif
