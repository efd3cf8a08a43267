// QKGoldFingerManager: the logic behind the SDK's hidden debug panel. Show() opens the
// panel (created once, then hidden and shown) with the stored debug settings; the
// nested QKGoldFingerPanelListenerImpl carries out the panel's actions: the SDK's
// communication, other and ad logs, dumps of the local, remote and merged
// configuration, a reachability check of every configured host, the white-list check,
// storage tests, the advanced-setting and privacy placeholders, clearing all data, the
// ad system's direct-reward switch and the SDK log switch.
//
// Settings chosen here are SDK storage keys the SDK core reads at its next remote
// configuration request and statistics set-up: "isCopDebugOpen", "copDebugTemplateId",
// "copDebugCityId", "isTestStatisticsOpen", "testUserId".
//
// Opened only by the corner tap code (MCQKManager). Developer builds only; main thread.
#pragma once
#if HOLE_DEBUG_TOOLS
#include "platform/kestle/GameObject.h"
#include "qksdk/GoldFinger/QKGoldFingerPanel.h"
#include "qksdk/GoldFinger/QKGoldFingerPanelListener.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QKSDK::GoldFinger {

class QKGoldFingerManager {
public:
    using Json = nlohmann::ordered_json;
    static inline const std::string TAG = "QKGoldFingerManager";
    static constexpr int COP_TYPE_DEFAULT = 0, COP_TYPE_REMOTE = 1, COP_TYPE_EFFECTIVE = 2;
    static inline const std::string CITY_IDS_FILE_NAME = "qkCityIds";

    static constexpr int CLICK_TYPE_COMMUNICATION_LOG_BUTTON = 0;
    static constexpr int CLICK_TYPE_OTHER_LOG_BUTTON = 1;
    static constexpr int CLICK_TYPE_AD_LOG_BUTTON = 2;
    static constexpr int CLICK_TYPE_VERIFY_VALID_HOST = 3;
    static constexpr int CLICK_TYPE_SHOW_SIDE_BAR_ICON = 4;
    static constexpr int CLICK_TYPE_HIDE_SIDE_BAR_ICON = 5;
    static constexpr int CLICK_TYPE_READ_TEST_STORAGE = 6;
    static constexpr int CLICK_TYPE_WRITE_TEST_STORAGE = 7;
    static constexpr int CLICK_TYPE_ADVANCED_SETTING = 8;
    static constexpr int CLICK_TYPE_PRIVACY_POLICY = 9;
    static constexpr int CLICK_TYPE_CLEAR_DATA = 10;
    static constexpr int CLICK_TYPE_AD_SKIP = 11;
    static constexpr int CLICK_TYPE_LOG_SWITCH = 12;

    // The storage tests' names: apart from every name the SDK and the game use, so the
    // tests never overwrite real data; the read test removes them after reading.
    static inline const std::string STORAGE_TEST_PREF = "qk_goldfinger_pref_test";
    static inline const std::string STORAGE_TEST_FILE = "qk_goldfinger_file_test";
    static inline const std::string STORAGE_TEST = "qk_goldfinger_storage_test";
    static inline const std::string STORAGE_TEST_BYTE = "qk_goldfinger_storage_test_byte";

    // ---- state ----
    static inline std::shared_ptr<QKGoldFingerPanel> goldFingerPanel;
    static inline bool isWhiteUser = false;
    static inline std::vector<std::string> cityIdList;
    static inline std::vector<std::string> cityIdsFull;
    static inline std::map<std::string, int> cityIdsMap;

    static void Show();
    static void VerifyValidHost();
    static void AttachFocusedInput(kestle::GameObject* inputObject);
    static void DetachFocusedInput(kestle::GameObject* inputObject);

    class QKGoldFingerPanelListenerImpl : public QKGoldFingerPanelListener {
    public:
        void onClick(int type, const Json& data) override;
        void onClose() override;
        void onKeyBoardSwitchClick() override;
        void onKeyboardClick(const std::string& value) override;
        void onGameVersionClick() override;
        void onCopClick(int type) override;
        void onCityIdSelect(const std::string& cityIdFull) override;
        void onTemplateIdChanged(const std::string& templateId) override;
        void onCopDebugSwitchClick(bool isCopDebugOpen) override;
        void onTestStatisticSwitchClick(bool isTestStatisticsOpen) override;
        void onTestUserIdChanged(const std::string& testUserId) override;
        void onGameGoldFingerVerifyClick() override;
        void onCConfigClick() override;
    };

    // ---- pieces the actions are made of ----
    // One text per log record {"time", "log"}: "【time】", line break, log, line break.
    static std::vector<std::string> logEntries(const std::deque<Json>& log);
    static std::vector<std::string> logEntries(const std::vector<std::string>& lines);
    // "【key】=【value】" lines of a configuration document's top-level keys.
    static std::string configDump(const std::string& jsonText);
    // The white-list request for one identifier (query values percent-encoded).
    static std::string whiteListUrl(const std::string& userId);
    // scheme + "://" + host[:port] of an absolute URL; none for anything else.
    static std::optional<std::string> hostAddress(const std::string& url);

    // Test support: no panel, no white-list state, empty city lists, windows closed.
    static void resetForTests();

private:
    static void checkWhiteUser(std::shared_ptr<std::vector<std::pair<std::string, std::string>>> pending);
    static void readStorageTest();
    static void writeStorageTest();
};

} // namespace QKSDK::GoldFinger
#endif
