// The SDK debug panel: opened by the corner tap code, its buttons pressed through the
// event system over the demo channel, the stored settings shown again on reopening,
// the keyboard and its focus, the paged text window, the host and white-list checks
// against services on 127.0.0.1, and the storage tests.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Modules/QKModuleDemoTestEnv.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/EventSystem.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Modulecheck/Common/MCQKManager.h"

#if HOLE_DEBUG_TOOLS
#include "qksdk/GoldFinger/QKGoldFingerManager.h"
#include "qksdk/GoldFinger/QKGoldFingerPanel.h"
#include "qksdk/GoldFinger/QKGoldFingerTextWindow.h"
#include "qksdk/Tools/QKPlayerPrefs.h"

#include <mutex>

namespace {

using QKSDK::GoldFinger::QKGoldFingerManager;
using QKSDK::GoldFinger::QKGoldFingerPanel;
using QKSDK::GoldFinger::QKGoldFingerTextWindow;
using QKSDK::Tools::QKStorageManager;
using QKSDK::UI::QKUiDriver;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Drives the debug panel as a user would, on a template copied into the test's own asset folder.
// The panel manager, the tap-code manager and the ad flag are static and outlive a test, so they
// are put back on both sides of it. field() and textOf() go through goldFingerPanel without a
// check, so open() or the tap code must have made the panel before they are called.
class GoldFingerTest : public sdktest::DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        // The panel's template, from the authored resources.
        const char* env = std::getenv("HOLE_ASSETS");
        // HOLE_ASSETS names the asset folder when it is set; otherwise the one in the source tree
        // is used.
        const fs::path authored = fs::path(env ? env : std::string(HOLE_SOURCE_DIR) + "/assets") / "Resources";
        fs::create_directories(assets.path / "Resources");
        // Without options copy_file throws when the target already exists, so the test's asset
        // folder must not hold a template yet. The folder has to be there first, hence the
        // create_directories above.
        fs::copy_file(authored / "QKGoldFingerPanel.json", assets.path / "Resources" / "QKGoldFingerPanel.json");
        QKSDK::Modulecheck::Common::MCQKManager::resetForTests();
        QKGoldFingerManager::resetForTests();
        // isReturnSuccess() returns a reference to the flag, so this assignment turns it off.
        QKSDK::Base::Ad::QKAdvManager::isReturnSuccess() = false;
    }
    void TearDown() override {
        // The panel goes before the base fixture takes down what it stands on, the reverse of
        // SetUp.
        QKGoldFingerManager::resetForTests();
        QKSDK::Modulecheck::Common::MCQKManager::resetForTests();
        QKSDK::Base::Ad::QKAdvManager::isReturnSuccess() = false;
        DemoTest::TearDown();
    }
    QKGoldFingerPanel& open() {
        QKGoldFingerManager::Show();
        frames(1);
        // ASSERT macros only work in functions returning void, so this helper, which returns a
        // reference, has to use EXPECT.
        EXPECT_TRUE(QKGoldFingerManager::goldFingerPanel);
        return *QKGoldFingerManager::goldFingerPanel;
    }
    // Presses a control of the panel's list (its path below the content panel).
    bool press(const std::string& path) {
        // The result is that of the press alone. The frame afterwards lets per-frame work started
        // by the click happen before the caller looks at the outcome.
        bool ok = QKUiDriver::PressButton(path);
        frames(1);
        return ok;
    }
    // Gives null both when the node is absent and when it has no InputField.
    kestle::ui::InputField* field(const std::string& path) {
        auto* o = QKGoldFingerManager::goldFingerPanel->contentNode(path);
        return o ? o->getComponent<kestle::ui::InputField>() : nullptr;
    }
    // The text shown by a node of the list.
    std::string textOf(const std::string& path) {
        auto* o = QKGoldFingerManager::goldFingerPanel->contentNode(path);
        auto* t = o ? o->getComponent<kestle::ui::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void select(kestle::ui::InputField* f) {
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
        // next line.
        ASSERT_TRUE(f);
        auto* es = kestle::ui::EventSystem::current();
        ASSERT_TRUE(es);
        // Focus is set directly on the event system, without simulating a click on the field.
        es->setSelectedGameObject(&f->gameObject());
    }
    void writeCities(const std::string& json) { writeResource("qkCityIds.json", json); }
};

TEST_F(GoldFingerTest, TheEightTapCodeOpensThePanelOnce) {
    using QKSDK::Modulecheck::Common::MCQKManager;
    MCQKManager::Init();
    // ClickListener takes one digit per call, so the code is fed character by character.
    for (char c : MCQKManager::ENTER_CODE_GOLD_FINGER) MCQKManager::ClickListener(std::string(1, c));
    frames(1);
    ASSERT_TRUE(QKGoldFingerManager::goldFingerPanel);
    EXPECT_TRUE(QKGoldFingerManager::goldFingerPanel->isVisible());
    EXPECT_TRUE(QKUiDriver::FindButton("AdSkipPanel/AdSkip"));
    // Closing hides it; the code again shows the same panel.
    auto* first = QKGoldFingerManager::goldFingerPanel.get();
    ASSERT_TRUE(press("QKGoldFingerClose"));
    EXPECT_FALSE(first->isVisible());
    // A "0" empties the entered code. Without it the second entry would only extend the code still
    // kept from the first, and the panel would stay hidden.
    MCQKManager::ClickListener("0");
    for (char c : MCQKManager::ENTER_CODE_GOLD_FINGER) MCQKManager::ClickListener(std::string(1, c));
    EXPECT_EQ(QKGoldFingerManager::goldFingerPanel.get(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(GoldFingerTest, PlaceholderButtonsAreAnsweredByTheDemoChannel) {
    create();
    open();
    // Drops whatever create() and open() made the host record, so the count of one below belongs
    // to the press.
    host->replies.clear();
    ASSERT_TRUE(press("AdvancedSettingPanel/AdvancedSetting"));
    // The reply is already there while the dialog is still open; it does not wait for the
    // confirmation.
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].path, "/c/openAdvancedSettingResult");
    EXPECT_TRUE(QKUiDriver::IsShown("高级设置内容"));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    host->replies.clear();
    ASSERT_TRUE(press("AdvancedSettingPanel/PrivacyPolicy"));
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].path, "/c/showPrivacyResult");
    // The type is the string "0"; a JSON number 0 would not compare equal.
    EXPECT_EQ(host->replies[0].data["type"], "0");
}

TEST_F(GoldFingerTest, ClearDataAsksFirstAndClearsTheDemoStorage) {
    create();
    open();
    QKStorageManager::setStorage("someKey", "v");
    ASSERT_TRUE(press("AdvancedSettingPanel/ClearData"));
    // The press only raises the question. The value has to survive the cancel, and goes only after
    // the same question is confirmed.
    EXPECT_TRUE(QKUiDriver::IsShown("将会清空该应用的全部数据"));
    ASSERT_TRUE(QKUiDriver::PressButton("取消"));
    EXPECT_EQ(QKStorageManager::getStorage("someKey", ""), "v");
    ASSERT_TRUE(press("AdvancedSettingPanel/ClearData"));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    // The empty string is the fallback passed in, which is what comes back once the key is gone.
    EXPECT_EQ(QKStorageManager::getStorage("someKey", ""), "");
}

TEST_F(GoldFingerTest, SwitchesAndFieldsAreStoredAndShownAgainOnReopening) {
    create();
    // Written before the panel opens, as the list is filled on opening. 120_天津 stands in it twice
    // on purpose, so that the later counts show whether entries are merged or added again.
    writeCities(R"(["110_北京", "120_天津", "130_河北", "120_天津"])");
    QKGoldFingerPanel& p = open();
    // An unset city stands for the first one; the list keeps the resource's entries.
    EXPECT_EQ(textOf("CopDebugCityIdChoicePanel/CityId"), "【110_北京】");
    auto* dd = p.contentNode("CopDebugCityIdChoicePanel/Dropdown")->getComponent<kestle::ui::Dropdown>();
    // The index counts from zero, so 2 picks "130_河北". Only the part before the underscore is
    // stored, while the label shows the whole entry.
    dd->setValue(2);
    EXPECT_EQ(QKStorageManager::getStorage("copDebugCityId", ""), "130");
    EXPECT_EQ(textOf("CopDebugCityIdChoicePanel/CityId"), "【130_河北】");

    ASSERT_TRUE(press("CopDebugTemplateIdPanel/SwitchButton"));
    // Switches are stored as the texts "true" and "false", not as numbers.
    EXPECT_EQ(QKStorageManager::getStorage("isCopDebugOpen", ""), "true");
    EXPECT_EQ(textOf("CopDebugTemplateIdPanel/SwitchButton/Text"), "cop调试【开】");
    ASSERT_TRUE(press("StatisticModePanel/SwitchButton"));
    EXPECT_EQ(QKStorageManager::getStorage("isTestStatisticsOpen", ""), "true");
    EXPECT_EQ(textOf("StatisticModePanel/Status"), "【开】");
    // setText raises the field's change event, so the value is stored at once, without an
    // end-of-editing step.
    field("CopDebugTemplateIdPanel/InputField")->setText("77");
    field("StatisticTestUserIdPanel/InputField")->setText("tester");
    EXPECT_EQ(QKStorageManager::getStorage("copDebugTemplateId", ""), "77");
    EXPECT_EQ(QKStorageManager::getStorage("testUserId", ""), "tester");
    EXPECT_EQ(textOf("SecurityCheckPanel/Status"), "【否】");

    // Reopened: the same values, the city list without repetitions.
    ASSERT_TRUE(press("QKGoldFingerClose"));
    open();
    // Shown a second time while already visible, which is a different case from reopening after a
    // close.
    open();
    // Four is the number of entries in the resource, its own double included. Appending on each
    // opening would give eight or more.
    EXPECT_EQ(QKGoldFingerManager::cityIdsFull.size(), 4u);
    // dd was fetched before the close and still serves here, because the panel is hidden and shown
    // again with the same controls.
    EXPECT_EQ(dd->options().size(), 4u);
    EXPECT_EQ(textOf("CopDebugCityIdChoicePanel/CityId"), "【130_河北】");
    EXPECT_EQ(textOf("CopDebugTemplateIdPanel/SwitchButton/Text"), "cop调试【开】");
    EXPECT_EQ(textOf("StatisticModePanel/Status"), "【开】");
    EXPECT_EQ(field("CopDebugTemplateIdPanel/InputField")->text(), "77");
    EXPECT_EQ(field("StatisticTestUserIdPanel/InputField")->text(), "tester");
    // A second click turns it off again: one toggle however often the panel opened.
    ASSERT_TRUE(press("CopDebugTemplateIdPanel/SwitchButton"));
    EXPECT_EQ(QKStorageManager::getStorage("isCopDebugOpen", ""), "false");
}

TEST_F(GoldFingerTest, TheKeyboardTypesIntoTheFieldSelectedWhileItShows) {
    create();
    // Stored before the panel opens, so that the field starts out showing "5".
    QKStorageManager::setStorage("copDebugTemplateId", "5");
    open();
    open(); // opened twice: still one change listener per field
    std::vector<std::string> stored;
    // The keyboard has to be shown before the field is selected, since showing it drops the focus.
    ASSERT_TRUE(press("KeyboardSwitchButton"));
    auto* f = field("CopDebugTemplateIdPanel/InputField");
    select(f);
    // Presses one key and records what storage holds right after it, so that the text in the field
    // and the stored text can be followed separately.
    auto key = [&](const std::string& k) {
        ASSERT_TRUE(QKUiDriver::PressButton("Key_" + k)) << k;
        stored.push_back(QKStorageManager::getStorage("copDebugTemplateId", ""));
    };
    key("1");
    key("DEL");
    EXPECT_EQ(f->text(), "5");
    // Back at the value shown when the panel opened: that text is not forwarded.
    EXPECT_EQ(stored, (std::vector<std::string>{"51", "51"}));
    key("CLR");
    key("DEL"); // on an empty field
    EXPECT_EQ(f->text(), "");
    // Clearing an already empty field must do no harm; the 1 that follows then gives "1" and not
    // "51".
    key("CLR");
    key("1");
    EXPECT_EQ(f->text(), "1");
    // "1" differs from the "5" shown at opening, so this time the change is forwarded to storage.
    EXPECT_EQ(QKStorageManager::getStorage("copDebugTemplateId", ""), "1");

    // Showing the keyboard again drops the focus: keys are ignored until a field is selected.
    ASSERT_TRUE(press("KeyboardSwitchButton"));
    ASSERT_TRUE(press("KeyboardSwitchButton"));
    // The press itself succeeds even without a focused field; only the unchanged text shows that
    // the key was ignored.
    ASSERT_TRUE(QKUiDriver::PressButton("Key_2"));
    EXPECT_EQ(f->text(), "1");
    select(f);
    ASSERT_TRUE(QKUiDriver::PressButton("Key_2"));
    EXPECT_EQ(f->text(), "12");
}

TEST_F(GoldFingerTest, LogWindowsPageThroughTheEntries) {
    auto& log = QKSDK::Base::QKSdkManager::Instance().communicationLogList;
    // The list belongs to the SDK manager's single instance and may already hold entries from the
    // set-up, which would shift the pages.
    log.clear();
    for (int i = 0; i < 25; ++i) log.push_back(Json{{"time", "t" + std::to_string(i)}, {"log", "L" + std::to_string(i)}});
    // The 26th entry has no time, and the window prints 0 in its place.
    log.push_back(Json{{"log", "untimed"}});
    open();
    ASSERT_TRUE(press("SDKLogPanel/CommunicationLogButton"));
    auto windows = QKGoldFingerTextWindow::openWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto& w = *windows[0];
    // 26 entries at ten a page make pages of 10, 10 and 6.
    EXPECT_EQ(w.pageCount(), 3);
    EXPECT_TRUE(w.text().starts_with("【t0】\nL0\n")) << w.text();
    // Going back from the first page stays on page 0 instead of wrapping or turning negative.
    ASSERT_TRUE(QKUiDriver::PressButton("上一页"));
    EXPECT_EQ(w.Page, 0);
    // Three presses for two possible steps: 0 to 1, 1 to 2, and the third stays on the last page.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(QKUiDriver::PressButton("下一页"));
    EXPECT_EQ(w.Page, 2);
    // Page 2 starts at entry 20, so it holds t20 to t24 and the untimed one.
    EXPECT_EQ(w.text(), "【t20】\nL20\n【t21】\nL21\n【t22】\nL22\n【t23】\nL23\n【t24】\nL24\n【0】\nuntimed\n");
    ASSERT_TRUE(QKUiDriver::PressButton("关闭"));
    // The closed window is looked for after a frame has run, so that its removal can take effect.
    frames(1);
    EXPECT_TRUE(QKGoldFingerTextWindow::openWindows().empty());
    EXPECT_TRUE(QKGoldFingerManager::goldFingerPanel->isVisible());

    // Three texts at ten a page: one page of three.
    auto small = QKGoldFingerTextWindow::Show(true, {"a", "b", "c"}, 10, nullptr);
    // The requested ten is cut down to the number of texts there are.
    EXPECT_EQ(small->ShowCount, 3);
    EXPECT_EQ(small->pageCount(), 1);
    // The texts are joined as they are, without separators; the line breaks seen in the log window
    // come from its entries.
    EXPECT_EQ(small->text(), "abc");
}

TEST_F(GoldFingerTest, ConfigurationDumpsShowEveryTopLevelKey) {
    // One value of each JSON kind: strings lose their quotes, booleans are capitalised, null
    // becomes empty and an object stays compact JSON. The keys keep the order of the document.
    EXPECT_EQ(QKGoldFingerManager::configDump(R"({"s":"x","n":12,"f":0.5,"b":true,"z":null,"o":{"k":[1]}})"),
              "【s】=【x】\n【n】=【12】\n【f】=【0.5】\n【b】=【True】\n【z】=【】\n【o】=【{\"k\":[1]}】\n");
    EXPECT_EQ(QKGoldFingerManager::configDump(""), "");
    // Text that does not parse gives an empty dump and no exception.
    EXPECT_EQ(QKGoldFingerManager::configDump("not json"), "");
}

TEST_F(GoldFingerTest, AdSkipNeedsTheWhiteListFirst) {
    open();
    ASSERT_TRUE(press("AdSkipPanel/AdSkip"));
    EXPECT_TRUE(QKUiDriver::IsShown("请先验证并通过白名单校验"));
    EXPECT_FALSE(QKSDK::Base::Ad::QKAdvManager::isReturnSuccess());
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    // Set by hand in place of an answer from the service, since only the gate in front of the
    // switch matters here.
    QKGoldFingerManager::isWhiteUser = true;
    ASSERT_TRUE(press("AdSkipPanel/AdSkip"));
    EXPECT_TRUE(QKSDK::Base::Ad::QKAdvManager::isReturnSuccess());
    EXPECT_TRUE(QKUiDriver::IsShown("广告直接发奖已开启,本次生效"));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    // The same button is a toggle: the third press turns off what the second one turned on.
    ASSERT_TRUE(press("AdSkipPanel/AdSkip"));
    EXPECT_FALSE(QKSDK::Base::Ad::QKAdvManager::isReturnSuccess());
    EXPECT_TRUE(QKUiDriver::IsShown("广告直接发奖已关闭"));
}

TEST_F(GoldFingerTest, TheLogSwitchFlipsSdkLogging) {
    // The listener is called directly, so this test needs neither the panel nor a button.
    QKGoldFingerManager::QKGoldFingerPanelListenerImpl l;
    // The click flips the current state, so the expected result only holds when logging is on
    // beforehand.
    ASSERT_TRUE(QKSDK::Tools::QKLog::isDebug());
    l.onClick(QKGoldFingerManager::CLICK_TYPE_LOG_SWITCH, nullptr);
    EXPECT_FALSE(QKSDK::Tools::QKLog::isDebug());
    EXPECT_TRUE(QKUiDriver::IsShown("日志已关闭"));
}

TEST_F(GoldFingerTest, StorageTestsUseTheirOwnNamesAndCleanUp) {
    create();
    // Both stores get a value under the plain name storage_test. The panel's test names only add a
    // digit to it, so a test that used the plain name would overwrite these.
    QKSDK::Tools::QKPlayerPrefs::SetString("storage_test", "the game's own");
    QKStorageManager::writeFile("storage_test", std::string("the SDK's own"));
    open();
    ASSERT_TRUE(press("StorageTestPanel/Write"));
    EXPECT_TRUE(QKUiDriver::IsShown("storage_test1\nstorage_test2\nstorage_test3"));
    ASSERT_TRUE(QKUiDriver::PressButton("OK"));
    ASSERT_TRUE(press("StorageTestPanel/Read"));
    // Some of the reads answer through a callback, so a few more frames pass before the texts are
    // collected.
    frames(2);
    std::string shown;
    // The panel's own texts are visible too, so the result dialog is picked out by a label that it
    // contains.
    for (auto* w : QKUiDriver::VisibleWindows())
        for (auto& t : QKUiDriver::Texts(w))
            if (t.find("playerpref:") != std::string::npos) shown = t;
    // The line break belongs to the pattern: it makes the value match up to its end and not just
    // as a prefix.
    EXPECT_NE(shown.find("playerpref:storage_test1\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("file:storage_test2\n"), std::string::npos) << shown;
    // The third item is read in four ways, synchronously and by callback, each as text and as
    // bytes, and each way has its own line.
    EXPECT_NE(shown.find("readFileSync:storage_test3\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("readFileByteSync:storage_test3\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("readFile(string):storage_test3\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("readFile(byte):storage_test3\n"), std::string::npos) << shown;
    // Nothing of the game's or the SDK's was touched, and nothing of the test is left.
    EXPECT_EQ(QKSDK::Tools::QKPlayerPrefs::GetString("storage_test", ""), "the game's own");
    EXPECT_EQ(QKStorageManager::readFileSync("storage_test").value_or(""), "the SDK's own");
    EXPECT_FALSE(QKSDK::Tools::QKPlayerPrefs::HasKey(QKGoldFingerManager::STORAGE_TEST_PREF));
    // value_or makes an absent file and an empty one look the same here; the last check looks at
    // the disk itself.
    EXPECT_EQ(QKStorageManager::readFileSync(QKGoldFingerManager::STORAGE_TEST).value_or(""), "");
    EXPECT_FALSE(fs::exists(data.path / "qksdk" / QKGoldFingerManager::STORAGE_TEST_FILE));
}

TEST_F(GoldFingerTest, HostAddressesKeepSchemeHostAndPortOnly) {
    struct Case {
        const char* url;
        const char* address;
    } cases[] = {
        {"https://a.example/x?y=1", "https://a.example"}, {"http://127.0.0.1:8080/p", "http://127.0.0.1:8080"},
        {"https://user:pw@b.example/", "https://b.example"}, {"httpnothing", ""}, {"http:///path", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKGoldFingerManager::hostAddress(c.url).value_or(""), c.address) << c.url;
}

TEST_F(GoldFingerTest, AHostCheckWithoutAnyAddressEnds) {
    // The value "1" is not an address, so the configuration offers nothing to check and the count
    // ends at 0.
    QKSDK::Base::QKConfig::SetLocalJsonData(Json{{"s_prj_id", "1"}});
    kestle::LogCapture cap;
    QKGoldFingerManager::VerifyValidHost();
    EXPECT_TRUE(QKUiDriver::IsShown("耗费时间较长，请稍候"));
    // Checked without running a frame: with nothing to wait for, the check finishes inside the
    // call.
    EXPECT_TRUE(QKUiDriver::IsShown("校验通过"));
    EXPECT_TRUE(cap.contains("校验结束:count=0"));
}

// ---- against services on 127.0.0.1 -------------------------------------------------

struct GoldFingerThreaded : GoldFingerTest {
    // The handlers run on the server's side while the test goes on, which is why the two lists
    // below are only touched under mu.
    testnet::LocalHttpServer srv;
    std::mutex mu;
    std::vector<std::string> answers; // guarded by mu; one per request, in order
    std::vector<std::string> users;   // guarded by mu
    void SetUp() override {
        GoldFingerTest::SetUp();
        // The handler records the user id and uses up one prepared answer per request. When none
        // is left it sends "{}", so an extra request shows up in users and does not hang.
        srv.server.Get("/sdkserver/checkwhiteuser", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lk(mu);
            users.push_back(q.get_param_value("userId"));
            r.set_content(answers.empty() ? "{}" : answers.front(), "application/json");
            if (!answers.empty()) answers.erase(answers.begin());
        });
        // The host check asks for the bare address, so the root path is what has to answer; the
        // paths in the configured URLs have no handler of their own.
        srv.server.Get("/", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
        srv.start();
        // Set after start(), when the address the server listens on is settled.
        QKSDK::Base::QKServiceHosts::commonHost = srv.base();
        QKSDK::Tools::QKHttp::Init();
    }
    // Returns a copy made under the lock, so the caller can compare it without holding mu.
    std::vector<std::string> seenUsers() {
        std::lock_guard lk(mu);
        return users;
    }
    bool waitShown(const std::string& text) {
        return pumpUntil([&] { return QKUiDriver::IsShown(text); });
    }
};

TEST_F(GoldFingerThreaded, NegativeAnswersGoOnToTheNextIdentifierWhenConfirmed) {
    // The & and = are there on purpose: sent unescaped, the id would be split and arrive as "ch".
    QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel)->channelUserId = "ch&user=1";
    {
        // The lock ends with this block. The handler needs the same mutex, so holding it while
        // waiting for the answer would block the server.
        std::lock_guard lk(mu);
        answers = {R"({"code":0,"msg":"no"})", R"({"code":0,"msg":"still no"})"};
    }
    const std::string device = QKSDK::Tools::QKUserDevice::uuid();
    QKGoldFingerManager::QKGoldFingerPanelListenerImpl l;
    // Asks for the SDK's own device id first. Confirming the negative answer moves on to the
    // channel's user id, and confirming that one ends the chain.
    l.onGameGoldFingerVerifyClick();
    ASSERT_TRUE(waitShown("用户id：" + device + "(sdk)不是白名单用户,服务器错误信息：no。点击确定继续。"));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    // The channel id reaches the service whole: the query value is percent-encoded.
    ASSERT_TRUE(waitShown("用户id：ch&user=1(channel)不是白名单用户,服务器错误信息：still no。点击确定继续。"));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    // Gives a wrongly sent third request, or another dialog, time to show up.
    frames(5);
    EXPECT_EQ(seenUsers(), (std::vector<std::string>{device, "ch&user=1"}));
    EXPECT_TRUE(QKUiDriver::VisibleWindows().empty());
    EXPECT_FALSE(QKGoldFingerManager::isWhiteUser);
}

TEST_F(GoldFingerThreaded, APositiveAnswerHoldsForTheRun) {
    {
        std::lock_guard lk(mu);
        // Only one answer is prepared. The second click must not reach the service at all, which
        // the count of one request proves.
        answers = {R"({"code":1})"};
    }
    QKGoldFingerManager::QKGoldFingerPanelListenerImpl l;
    l.onGameGoldFingerVerifyClick();
    ASSERT_TRUE(pumpUntil([] { return QKGoldFingerManager::isWhiteUser; }));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    l.onGameGoldFingerVerifyClick();
    EXPECT_TRUE(QKUiDriver::IsShown("当前用户是白名单用户，若要更新状态请重启后重新请求"));
    EXPECT_EQ(seenUsers().size(), 1u);
}

TEST_F(GoldFingerThreaded, TheHostCheckReportsEveryAddressThatFails) {
    // One failing address is nested an object deeper, so the search has to go through the whole
    // configuration and not only its top level. Nothing is expected to listen on port 1, so that
    // connection fails.
    QKSDK::Base::QKConfig::SetLocalJsonData(
        Json{{"a", srv.base() + "/x"}, {"deep", {{"b", srv.base() + "/y"}, {"c", "http://127.0.0.1:1/z"}}}});
    QKGoldFingerManager::VerifyValidHost();
    ASSERT_TRUE(waitShown("域名访问错误信息"));
    std::string all;
    for (auto* w : QKUiDriver::VisibleWindows())
        for (auto& t : QKUiDriver::Texts(w)) all += t + "|";
    // The report names the address alone; the /z of the configured URL is gone.
    EXPECT_NE(all.find("(0)url:http://127.0.0.1:1\n错误信息:"), std::string::npos) << all;
    // The index counts failures, not addresses tried. No (1) means that both URLs on the local
    // server passed.
    EXPECT_EQ(all.find("(1)"), std::string::npos) << all;
}

} // namespace

#else

#include "platform/kestle/ComponentRegistry.h"

// Builds without developer tools have no SDK debug panel: the tap code's hook is never
// installed and the panel's classes do not exist.
TEST(GoldFingerRelease, TheBuildHasNoDebugPanel) {
    QKSDK::Modulecheck::Common::MCQKManager::resetForTests();
    QKSDK::Modulecheck::Common::MCQKManager::Init();
    // An empty hook converts to false.
    EXPECT_FALSE(QKSDK::Modulecheck::Common::MCQKManager::goldFingerShow);
    // Looked up by its registered name, because in this build there is no type to refer to.
    EXPECT_FALSE(kestle::ComponentRegistry::find("QKGoldFingerInputEventTrigger"));
}

#endif
