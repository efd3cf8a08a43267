// The consent popup, the policy viewer and its fetch, and the age tip.
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelAgeTip.h"
#include "ui/panels/PanelPrivacy.h"
#include "ui/panels/PanelPrivacyTip.h"

#include "tests/platform/kestle/net/LocalHttpServer.h"

#include <atomic>
#include <chrono>
#include <future>

namespace panel_test {
namespace {

// Checks which policy key is chosen, how consent is stored and releases the waiting start, which
// addresses may be fetched, and what text the viewer shows before and after a reply. The helper
// here builds channel information with a fixed age text, so a test varies only the game name. The
// fetch tests run a local HTTP server whose handlers work off the test thread, while the test
// pumps the engine and the web client until the awaited reply is handled. The channel information,
// the switches and the policy base address are static, so a test sets the ones it depends on.
SdkStruct::R_getBaseChannelInfoResult named(const std::string& gameName) {
    SdkStruct::R_getBaseChannelInfoResult r;
    r.gameName = gameName;
    r.ageLevelInfo = "适合8岁以上";
    return r;
}

TEST_F(UiPanelTest, PolicyLinkKeyFollowsTheSwitchThenTheGameName) {
    struct Case {
        int qqSwitch;
        const char* gameName; // null: no channel information
        const char* key;
    };
    // With the switch at 1 the key is oppopolicy even without channel information. At 0 four names
    // share one key, another name has its own, and the last two rows, one more name and no
    // information, share a third.
    const std::vector<Case> cases = {
        {1, "Morquel", "oppopolicy"},        {1, nullptr, "oppopolicy"},         {0, "Tessaro", "oppopranzpolicy"},
        {0, "Fennick", "oppopranzpolicy"},   {0, "Oravint", "oppopranzpolicy"},  {0, "Lusmeer", "oppopranzpolicy"},
        {0, "Morquel", "oppoquenorpolicy"},  {0, "Borvane", "oppodolmethpolicy"}, {0, nullptr, "oppodolmethpolicy"},
    };
    for (const auto& c : cases) {
        db::cop_db::b_qq_privacy_btn_text = c.qqSwitch;
        // The information is static, so a row without a name has to clear what the row before it
        // left.
        if (c.gameName) mgrSdk::baseChannelInfo = named(c.gameName);
        else mgrSdk::baseChannelInfo.reset();
        EXPECT_EQ(PanelPrivacyTip::policyKey(), c.key) << c.qqSwitch << " " << (c.gameName ? c.gameName : "-");
    }
}

TEST_F(UiPanelTest, ConsentPopupShowsRefuseOnlyWhileNotAgreedAndAgreeingIsStored) {
    db::cop_db::b_qq_privacy_btn_text = 1;
    db::cop_db::b_auto_alert_advanced_setting = 1;
    PrivacyConsent::decide();
    bool released = false;
    // Nothing is agreed yet, so the callback is held: released is still false with the popup
    // loaded and turns true within the click on yes, before another frame runs.
    PrivacyConsent::onOpen([&] { released = true; });
    auto p = openLoaded<PanelPrivacyTip>();
    ASSERT_TRUE(p->buttonNo && p->buttonPrivacyQQ);
    EXPECT_TRUE(p->buttonNo->visible());
    EXPECT_TRUE(p->buttonPrivacyQQ->visible());
    EXPECT_FALSE(released);
    p->on_click_buttonYes();
    EXPECT_EQ(FileRecord::getData(PrivacyConsent::KEY_AGREE).value_or(""), "1");
    EXPECT_TRUE(released);
    runFrames(60);
    EXPECT_FALSE(Director::findPanel<PanelPrivacyTip>());

    db::cop_db::b_qq_privacy_btn_text = 0;
    // The agreement stored above still holds, so this second popup has no refuse button; the QQ
    // button is hidden by the switch set to 0.
    p = openLoaded<PanelPrivacyTip>();
    EXPECT_FALSE(p->buttonNo->visible());
    EXPECT_FALSE(p->buttonPrivacyQQ->visible());
}

TEST_F(UiPanelTest, AgeTipShowsTheChannelTextElseTheRemoteOne) {
    db::cop_db::ageLevelInfo = "适合12岁以上";
    auto p = openLoaded<PanelAgeTip>();
    EXPECT_EQ(p->labelTip->text(), "适合12岁以上");
    // The remote text stays set; the channel's own text wins as soon as there is one.
    mgrSdk::baseChannelInfo = named("Hole");
    p = openLoaded<PanelAgeTip>();
    EXPECT_EQ(p->labelTip->text(), "适合8岁以上");
}

TEST(PanelPrivacyUrl, OnlyHttpsOrLoopbackHttpIsFetched) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The host has to match as a whole. One refused row merely begins with the loopback address,
    // and in another localhost is the user part before the @, so both name a different host. An
    // https address without a host is refused too.
    for (const Case& c : {Case{"https://notice.example/notice/policy/a.json", true}, Case{"https://", false},
                          Case{"http://127.0.0.1:8080/notice/policy/a.json", true}, Case{"http://localhost/x", true},
                          Case{"http://notice.example/notice/policy/a.json", false},
                          Case{"http://127.0.0.1.evil.example/x", false}, Case{"http://localhost@evil.example/x", false},
                          Case{"ftp://127.0.0.1/x", false}, Case{"file:///etc/passwd", false}, Case{"", false}})
        EXPECT_EQ(PanelPrivacy::isAllowedUrl(c.url), c.ok) << c.url;
}

class PrivacyFetchThreaded : public UiPanelTest {
protected:
    testnet::LocalHttpServer srv;
    // Atomic because the handlers count on server threads while the test reads.
    std::atomic<int> hits{0};
    std::promise<void> release;
    // Initialised from release, so it must be declared after it; get_future may be called only
    // once per promise.
    std::shared_future<void> releaseSlow = release.get_future().share();

    void SetUp() override {
        UiPanelTest::SetUp();
        srv.server.Get("/notice/policy/oppopolicy.json", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.set_content(R"({"policyText":"服务器的隐私政策"})", "application/json");
        });
        srv.server.Get("/notice/policy/oppodolmethpolicy.json", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            // The text alone has maxPolicyBytes characters, and the JSON around it adds 17 more,
            // so the document is just over the limit.
            r.set_content(R"({"policyText":")" + std::string(PanelPrivacy::maxPolicyBytes, 'x') + R"("})",
                          "application/json");
        });
        srv.server.Get("/notice/policy/oppopranzpolicy.json", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            // Valid JSON, but an array that holds the name as a string, not an object with that
            // key, so there is no text to take.
            r.set_content(R"(["policyText"])", "application/json");
        });
        srv.server.Get("/slow.json", [this](const httplib::Request&, httplib::Response& r) {
            releaseSlow.wait_for(std::chrono::seconds(5)); // answers once the test lets it
            ++hits;
            r.set_content(R"({"policyText":"服务器的隐私政策"})", "application/json");
        });
        // One request per connection, so no idle kept-alive connection occupies a server thread
        // when the server stops.
        srv.server.set_keep_alive_max_count(1);
        srv.start();
        // Must be set before a panel is opened, as open() builds its address through policyUrl.
        PanelPrivacy::policyServiceBase = srv.base();
        QKWebRequest::Init();
    }
    void TearDown() override {
        // A second set_value on a promise throws, hence the flag. The release comes before stop so
        // that a handler still waiting can finish.
        if (!released) release.set_value();
        QKWebRequest::reset();
        srv.stop();
        PanelPrivacy::policyServiceBase = "https://notice.qksdk.example";
        UiPanelTest::TearDown();
    }
    bool released = false;
    // The result tells whether done came to hold in time, so callers assert it. The idle callback
    // lets the web client wait for traffic and skips that when no client exists.
    bool pump(const std::function<bool()>& done) {
        return testnet::pumpUntil(engine(), done, 5.0, [] {
            if (QKWebRequest::Inst) QKWebRequest::Inst->client().wait(5);
        });
    }
    std::shared_ptr<PanelPrivacy> open(const std::string& key) {
        return openLoaded<PanelPrivacy>(AdvanceSettingData{PanelPrivacy::policyUrl(key), "", key});
    }
};

TEST_F(PrivacyFetchThreaded, TheFetchedTextReplacesTheBuiltInOne) {
    auto p = open("oppopolicy"); // shows the built-in text until the answer (see below)
    EXPECT_EQ(p->text_desc->parent(), p->list); // moved into the scrolling list
    ASSERT_TRUE(pump([&] { return p->text_desc->text() == "服务器的隐私政策"; }));
}

TEST_F(PrivacyFetchThreaded, OversizedOrMalformedDocumentsLeaveTheBuiltInText) {
    for (const char* key : {"oppodolmethpolicy", "oppopranzpolicy", "oppoquenorpolicy"}) {
        // The counter runs on across the three keys, so each round compares with its own starting
        // value.
        const int before = hits;
        log().clear();
        auto p = open(key);
        const bool served = std::string(key) != "oppoquenorpolicy"; // 404 for the last
        // For a served key the hit alone is too early, because the panel may not have seen the
        // reply yet; its log message shows that it has judged the document. The key without a
        // route is recognised by the request error.
        ASSERT_TRUE(pump([&] {
            return served ? hits > before && log().contains("PanelPrivacy:") : log().contains("_GetRequest Error:");
        })) << key;
        EXPECT_EQ(p->text_desc->text(), "隐私政策（内置文本）") << key;
    }
}

TEST_F(PrivacyFetchThreaded, AReplyAfterThePanelClosedIsDropped) {
    auto p = openLoaded<PanelPrivacy>(AdvanceSettingData{srv.base() + "/slow.json", "", "oppopolicy"});
    // This shared pointer keeps the text node alive after the panel is disposed, so a late write
    // to it could still be seen at the end.
    auto text = std::static_pointer_cast<wexa::Text>(p->text_desc->self()); // outlives the panel
    EXPECT_EQ(text->text(), "隐私政策（内置文本）");
    p->close(true);
    EXPECT_TRUE(p->isDisposed());
    release.set_value(); // only now does the server answer
    released = true;
    // A hit shows that the handler ran, and zero pending that the client is done with the request;
    // two more frames give a late callback the chance to run before the text is read.
    ASSERT_TRUE(pump([&] { return hits > 0 && QKWebRequest::Inst->client().pending() == 0; }));
    runFrames(2);
    EXPECT_EQ(text->text(), "隐私政策（内置文本）");
}

TEST_F(UiPanelTest, APlainHttpPolicyAddressIsNeverRequested) {
    auto p = openLoaded<PanelPrivacy>(AdvanceSettingData{"http://notice.example/notice/policy/oppopolicy.json", "用户协议", ""});
    EXPECT_TRUE(log().contains("HTTPS only", kestle::LogLevel::Error));
    // The client may not exist at all here, which also counts as nothing requested.
    EXPECT_FALSE(QKWebRequest::Inst && QKWebRequest::Inst->client().pending() > 0);
    EXPECT_EQ(p->labelTitle->text(), "用户协议");
}

} // namespace
} // namespace panel_test
