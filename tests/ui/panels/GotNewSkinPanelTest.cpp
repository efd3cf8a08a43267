// The got-new-skin popup: the skin's icon and bonus, what it refuses (ids outside the
// skin table, unsafe icon addresses), and chains of popups through their callbacks.
#include "tests/ui/panels/UpgradePanelsFixture.h"

#include "ui/panels/PanelGotNewSkin.h"
#include "ui/panels/UiAssetAddress.h"

#include "platform/wexa/InputSim.h"

#include <vector>

namespace panel_test {
namespace {

// Opens the got-new-skin popup for rows of the skin table and checks its icon, its bonus text,
// what it refuses and how one popup leads to the next. A test either opens the popup itself with a
// context from skin(), or lets a reward or a callback open it and picks it up with loadedPopup().
// Chains hang on the callback in the context, which runs once per popup, even when the popup
// refuses its skin id and closes by itself.
class GotNewSkinTest : public UpgradePanelsTest {
protected:
    static PanelGotNewSkinContext skin(int id, std::function<void()> cb = nullptr) {
        PanelGotNewSkinContext c;
        c.skinId = id;
        c.callback = std::move(cb);
        return c;
    }
    std::shared_ptr<PanelGotNewSkin> loadedPopup() { return loadedPanel<PanelGotNewSkin>(); }
};

TEST_F(GotNewSkinTest, ShowsTheSkinsIconAndBonus) {
    struct Case {
        int skinId;
        const char* icon;
        const char* desc;
    };
    const Case cases[] = {
        {601, "ui://skin/icon_skin601", "威力+5%"},
        {602, "ui://skin/icon_skin602", "时间+10s"},
        {603, "ui://skin/icon_skin603", "速度+2"},
        {604, "Assets/Game/res/skin/icon604.png", ""}, // no bonus type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skinId);
        auto p = openLoaded<PanelGotNewSkin>(skin(c.skinId));
        ASSERT_NE(p->loaderSkinIcon, nullptr);
        EXPECT_EQ(p->loaderSkinIcon->url(), c.icon);
        EXPECT_EQ(p->labelDesc->text(), c.desc);
        EXPECT_FALSE(p->isClosed());
        p->close(true);
    }
}

TEST_F(GotNewSkinTest, AnIdOutsideTheSkinTableClosesWithAnErrorLineAndTheChainGoesOn) {
    // Zero, an id that has no row, and the negative of a real id, which must not be taken for 601.
    const std::any contexts[] = {std::any(skin(0)), std::any(skin(999)), std::any(skin(-601))};
    for (const auto& ctx : contexts) {
        // Cleared on each pass, so that the error line found below comes from this id and not from
        // the one before.
        log().clear();
        int runs = 0;
        auto c = std::any_cast<PanelGotNewSkinContext>(ctx);
        c.callback = [&] { ++runs; };
        auto p = openLoaded<PanelGotNewSkin>(c);
        EXPECT_TRUE(p->isClosed());
        EXPECT_TRUE(log().contains("is no row of skin_template_db", kestle::LogLevel::Error));
        EXPECT_EQ(runs, 1);
    }
    log().clear();
    // The number would be a valid skin, but the context is a string instead of the expected
    // struct, and the popup goes by the type.
    auto p = openLoaded<PanelGotNewSkin>(std::string("603"));
    EXPECT_TRUE(p->isClosed());
    EXPECT_TRUE(log().contains("opened without a PanelGotNewSkinContext", kestle::LogLevel::Error));
}

TEST_F(GotNewSkinTest, IconAddressesFromTheTableAreShownOnlyWhenSafe) {
    struct Case {
        const char* address;
        bool safe;
    };
    const Case cases[] = {
        {"ui://skin/icon_skin601", true},
        {"Assets/Game/res/skin/icon604.png", true},
        {"", false},
        {"ui://", false},
        {"ui:///etc/passwd", false},
        {"ui://skin/../../../etc/passwd", false},
        {"Assets/../../etc/passwd", false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\icon.png", false},
        {"C:/icons/skin.png", false},
        {"file:///data/icon606.png", false},
        {"https://cdn.example.invalid/icon.png", false},
        {"skin/icon.png", false}, // not below Assets/
        {"Assets/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ui_address::isSafePictureAddress(c.address), c.safe) << c.address;

    // Unlike an unknown id, a refused icon does not close the popup: the loader stays empty, an
    // error line is written and the bonus text is still shown.
    for (int id : {605, 606}) {
        SCOPED_TRACE(id);
        log().clear();
        auto p = openLoaded<PanelGotNewSkin>(skin(id));
        EXPECT_EQ(p->loaderSkinIcon->url(), "");
        EXPECT_TRUE(log().contains("refused", kestle::LogLevel::Error));
        EXPECT_FALSE(p->labelDesc->text().empty()); // the bonus still shows
        p->close(true);
    }
}

TEST_F(GotNewSkinTest, TheLaunchRewardOpensThePopupForItsSkin) {
    // Has to come before the reward, which opens its popup through the registered opener.
    PanelGotNewSkin::registerOpener();
    mgrGame::getLaunchReward();
    auto p = loadedPopup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ctx.skinId, mgrGame::LAUNCH_REWARD_SKIN_ID);
    EXPECT_EQ(p->loaderSkinIcon->url(), "ui://skin/icon_skin603");
    EXPECT_EQ(p->labelDesc->text(), "速度+2");
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(603));
    ASSERT_NE(p->buttonOk, nullptr);
    for (int i = 0; i < 30; ++i) step(); // the opening animation
    EXPECT_TRUE(wexa::input::click(*p->buttonOk));
    for (int i = 0; i < 30; ++i) step(); // the closing animation
    EXPECT_EQ(Director::findPanel<PanelGotNewSkin>(), nullptr);
}

TEST_F(GotNewSkinTest, PopupsChainThroughTheirCallbacksEachOkOpeningTheNext) {
    // A reward of three skins: each OK opens the popup of the next one, the last ends it.
    const std::vector<int> skins = {601, 602, 603};
    std::vector<int> shown;
    bool finished = false;
    // The function refers to itself and to the locals by reference, so it must outlive the popups.
    // The index is copied into each callback because the parameter is gone by the time OK is
    // tapped. Starting at 0, the callbacks ask for 1, 2 and then 3, which equals the number of
    // skins and ends the chain.
    std::function<void(size_t)> openFrom = [&](size_t i) {
        if (i == skins.size()) {
            finished = true;
            return;
        }
        Director::openPanel<PanelGotNewSkin>(skin(skins[i], [&, i] { openFrom(i + 1); }));
    };
    openFrom(0);
    for (size_t i = 0; i < skins.size(); ++i) {
        auto p = loadedPopup();
        ASSERT_NE(p, nullptr);
        shown.push_back(p->ctx.skinId);
        p->on_click_buttonOk();
        // If this tap ran the callback again, a second popup of the next skin would open and be
        // left on the stack checked at the end.
        p->on_click_buttonOk(); // a second tap while it fades out opens nothing more
        // Half a second for this popup to fade out, so that the next round finds the following
        // one.
        for (int f = 0; f < 30; ++f) step();
    }
    EXPECT_EQ(shown, skins);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Director::findPanel<PanelGotNewSkin>(), nullptr);
    EXPECT_EQ(Director::stack(PANEL_LAYER::UI).size(), 0u);
}

} // namespace
} // namespace panel_test
