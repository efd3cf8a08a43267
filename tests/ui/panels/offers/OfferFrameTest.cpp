// The frame every offer popup shares: the close layouts from the remote switches, the
// native-banner layouts per member, the ad-button pulse, the grid ad and its closing,
// and the picture addresses a popup accepts.
#include "tests/ui/panels/offers/OfferFixture.h"

#include "ui/panels/offers/OfferFrame.h"
#include "ui/panels/offers/PanelAddTime.h"
#include "ui/panels/offers/PanelFreeSkin.h"
#include "ui/panels/offers/PanelLevelupCapacity.h"
#include "ui/panels/offers/PanelLevelupScale.h"
#include "ui/panels/offers/PanelLevelupSpeed.h"
#include "ui/panels/offers/PanelOutputMoney.h"
#include "ui/panels/offers/PanelSuperStart.h"

#include "framework/config/cop_db.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"

#include <optional>

namespace offer_test {
namespace {

// One offer popup with the positions expected of it, so that a single loop can hold all popups to
// the shared rules. open takes the fixture because a panel needs frames to load.
struct Member {
    const char* name;
    std::function<std::shared_ptr<PanelOffer>(OfferTest&)> open;
    std::optional<float> grayY; // none: the go button keeps its y
    // Not read for members without the native-banner layout, which carry 0 here.
    float verticalY;
    bool nativeBanner; // has the native-banner layout
};

// The context is copied into the returned function, so one Member can open its popup again and
// again with the same context. It waits at most 60 frames and checks nothing itself, so callers
// test isLoaded().
template <class P>
std::function<std::shared_ptr<PanelOffer>(OfferTest&)> opener(std::any ctx = {}) {
    return [ctx](OfferTest& t) -> std::shared_ptr<PanelOffer> {
        auto p = Director::openPanel<P>(ctx);
        for (int i = 0; i < 60 && !p->isLoaded(); ++i) t.stepOnce();
        return p;
    };
}

class OfferFrame : public OfferTest {
public:
    // Adding a popup here puts it through the layout and pulse tests. PanelOutputMoney has its own
    // pair of heights, 745 and 638 instead of 735 and 630, and PanelFreeSkin has a height for the
    // vertical layout only.
    static std::vector<Member> members() {
        return {
            {"PanelAddTime", opener<PanelAddTime>(), 735.0f, 630.0f, true},
            {"PanelLevelupCapacity", opener<PanelLevelupCapacity>(), 735.0f, 630.0f, true},
            {"PanelLevelupScale", opener<PanelLevelupScale>(), 735.0f, 630.0f, true},
            {"PanelOutputMoney", opener<PanelOutputMoney>(PanelOutputMoneyContext(ItemMoney{2.5f, "K"})), 745.0f,
             638.0f, true},
            {"PanelFreeSkin", opener<PanelFreeSkin>(PanelFreeSkinContext(602, nullptr)), std::nullopt, 645.0f, true},
            {"PanelLevelupSpeed", opener<PanelLevelupSpeed>(), std::nullopt, 0.0f, false},
            {"PanelSuperStart", opener<PanelSuperStart>(PanelSuperStartContext(nullptr)), std::nullopt, 0.0f, false},
        };
    }
};

// The switches act independently: toutiao brings button_no and wordContinue brings
// buttonContinueClose, so with both on both are shown. The cross is left for the case where both
// are off.
TEST_F(OfferFrame, CloseLayoutFollowsTheTwoSwitchesInEveryMember) {
    struct Case {
        int toutiao, wordContinue;
        bool cross, no, continueClose;
    };
    const Case cases[] = {
        {0, 0, true, false, false},
        {1, 0, false, true, false},
        {0, 1, false, false, true},
        {1, 1, false, true, true},
    };
    for (const auto& m : members()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " toutiao " + std::to_string(c.toutiao) + " continue " +
                         std::to_string(c.wordContinue));
            // Both switches are set before the popup opens, since its layout is chosen while it
            // loads.
            db::cop_db::b_toutiao_ad_close_style = c.toutiao;
            db::cop_db::b_word_continue_close_ui = c.wordContinue;
            auto p = m.open(*this);
            ASSERT_TRUE(p->isLoaded());
            ASSERT_TRUE(p->buttonClose && p->button_no && p->buttonContinueClose && p->button_ad);
            EXPECT_EQ(p->buttonClose->visible(), c.cross);
            EXPECT_EQ(p->button_no->visible(), c.no);
            EXPECT_EQ(p->buttonContinueClose->visible(), c.continueClose);
            // Closes at once without an animation, so the next case starts with a new popup.
            p->close(true);
        }
    }
}

TEST_F(OfferFrame, NativeBannerLayoutPerMemberAndGrayWinsOverVertical) {
    struct Case {
        int gray, vertical;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& m : members()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " gray " + std::to_string(c.gray) + " vertical " +
                         std::to_string(c.vertical));
            db::cop_db::b_gray_native_banner_go_btn = c.gray;
            db::cop_db::b_native_banner_go_btn_vertical_mode = c.vertical;
            auto p = m.open(*this);
            ASSERT_TRUE(p->isLoaded());
            auto* go = p->buttonNativeBannerGo;
            ASSERT_TRUE(go && p->button_ad);
            // As the package item gives them.
            const float goX = 198, goY = 700;
            // Members without the layout ignore both switches. PanelLevelupSpeed and
            // PanelSuperStart therefore go to the last branch in all four cases.
            const bool applies = m.nativeBanner && (c.gray == 1 || c.vertical == 1);
            // Tested first, so the case with both switches on is held to the gray layout.
            if (applies && c.gray == 1) {
                EXPECT_FALSE(p->buttonClose->visible());
                EXPECT_FALSE(p->button_no->visible());
                ASSERT_TRUE(p->buttonGiveup);
                EXPECT_TRUE(p->buttonGiveup->visible());
                EXPECT_EQ(go->title(), "去看看");
                // PanelFreeSkin has no gray height of its own, so its button must stay at the
                // package's 700.
                EXPECT_FLOAT_EQ(go->y(), m.grayY.value_or(goY));
                EXPECT_FLOAT_EQ(go->x(), goX);
            } else if (applies) {
                ASSERT_TRUE(p->groupBtns);
                // With its layout on, the group would place the buttons itself and undo the fixed
                // x of 72 and 308.
                EXPECT_EQ(p->groupBtns->layout(), wexa::GroupLayout::None);
                EXPECT_FLOAT_EQ(go->x(), 72);
                EXPECT_FLOAT_EQ(go->y(), m.verticalY);
                EXPECT_FLOAT_EQ(p->button_ad->x(), 308);
                EXPECT_TRUE(p->buttonClose->visible());
                // Switched off, showing the go button later moves nothing.
                go->setVisible(true);
                EXPECT_FLOAT_EQ(p->button_ad->x(), 308);
            } else {
                EXPECT_TRUE(p->buttonClose->visible());
                EXPECT_NE(go->title(), "去看看");
                EXPECT_FLOAT_EQ(go->y(), goY);
                // Not every popup has this button, so its absence is accepted here, while the gray
                // layout requires it.
                if (p->buttonGiveup) {
                    EXPECT_FALSE(p->buttonGiveup->visible());
                }
                // Where the package puts it (alone in its group while "go" is hidden).
                EXPECT_FLOAT_EQ(p->button_ad->x(), goX);
            }
            p->close(true);
        }
    }
}

TEST_F(OfferFrame, AdButtonPulsesOnlyWhenSwitchedOnAndDisposalKillsIt) {
    // The pulse switch has not been set yet, so the popup must have no sequence at all. One member
    // is enough, as the code is shared.
    auto noPulse = members()[0].open(*this);
    EXPECT_FALSE(noPulse->seqLoopBtnAd);
    noPulse->close(true);

    db::cop_db::b_shine_effect_button_ad = 1;
    for (const auto& m : members()) {
        SCOPED_TRACE(m.name);
        auto p = m.open(*this);
        ASSERT_TRUE(p->seqLoopBtnAd);
        auto* ad = p->button_ad;
        // Each step runs from its fixed start: 1 -> 1.1 (0.3 s) -> 0.9 (0.6 s) -> 1 (0.3 s).
        runFrames(18);
        EXPECT_NEAR(ad->scaleX(), 1.1f, 0.02f);
        runFrames(36);
        EXPECT_NEAR(ad->scaleX(), 0.9f, 0.02f);
        runFrames(18 + 72); // a whole cycle later the same again
        EXPECT_NEAR(ad->scaleX(), 1.0f, 0.02f);
        EXPECT_FLOAT_EQ(ad->scaleX(), ad->scaleY());
        // A copy of the pointer, because the panel clears its own when it closes and the killed
        // state could not be read any more.
        auto seq = p->seqLoopBtnAd;
        p->close(true);
        EXPECT_TRUE(seq->isKilled());
        EXPECT_FALSE(p->seqLoopBtnAd);
    }
}

TEST_F(OfferFrame, GridAdRequestedAtOpeningIsClosedAtDisposalOnlyThen) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<PanelOffer>(OfferTest&)> open;
        const char* grid;
    };
    const Case cases[] = {
        {"scale", opener<PanelLevelupScale>(), "panel_level_up_scale_grid_ad"},
        {"free skin", opener<PanelFreeSkin>(PanelFreeSkinContext(602, nullptr)), "panel_free_skin_grid_ad"},
        {"payout", opener<PanelOutputMoney>(PanelOutputMoneyContext(ItemMoney{1, ""})), "panel_output_money_grid_ad"},
    };
    for (const auto& c : cases) {
        for (int ratio : {100, 0}) {
            SCOPED_TRACE(std::string(c.name) + " ratio " + std::to_string(ratio));
            // Drops the requests of the pass before, so the lists below hold only what this popup
            // sent.
            channel->sent.clear();
            // Set before opening because the grid ad is asked for while the popup opens. 100
            // always allows it and 0 always refuses it.
            setRatio(c.grid, ratio);
            auto p = c.open(*this);
            EXPECT_EQ(p->bGridAd, ratio == 100);
            // The whole list is compared, so this also shows that opening a popup requests no
            // video ad.
            EXPECT_EQ(requestedNames(), ratio == 100 ? std::vector<std::string>{c.grid} : std::vector<std::string>{});
            EXPECT_TRUE(closedNames().empty());
            p->close(true);
            // A refused grid ad must not be closed either: without a request the close list stays
            // empty.
            EXPECT_EQ(closedNames(), ratio == 100 ? std::vector<std::string>{c.grid} : std::vector<std::string>{});
        }
    }
}

TEST_F(OfferFrame, PicturesComeOnlyFromPackagesAndLocalAssets) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"ui://skin/icon602", true},
        {"Assets/Game/res/skin/icon603.png", true},
        {"Assets/Game/../../etc/passwd", false},
        {"Assets/..", false},
        {"ui://skin/../x", false},
        {"/etc/passwd", false},
        {"C:/Windows/x.png", false},
        {"Assets\\Game\\x.png", false},
        {"https://elsewhere.invalid/x.png", false},
        {"file:///tmp/x.png", false},
        {"game/x.png", false},
        {"", false},
        {"ui://", false},
        {"Assets/Game/res/a..b.png", true}, // dots inside a name are no parent step
    };
    for (const auto& c : cases) EXPECT_EQ(offer_frame::isLocalPictureUrl(c.url), c.ok) << c.url;

    // A skin row with a web icon shows no picture, and says why.
    auto p = opener<PanelFreeSkin>(PanelFreeSkinContext(604, nullptr))(*this);
    ASSERT_TRUE(p->isLoaded());
    // opener() returns the shared base type, and the icon loader belongs to PanelFreeSkin.
    auto* free = dynamic_cast<PanelFreeSkin*>(p.get());
    ASSERT_TRUE(free && free->loaderIcon);
    EXPECT_EQ(free->loaderIcon->url(), "");
    EXPECT_TRUE(log().contains("is no ui:// or local asset address", kestle::LogLevel::Error));
}

} // namespace
} // namespace offer_test
