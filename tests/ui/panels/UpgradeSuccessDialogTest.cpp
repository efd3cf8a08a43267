// The upgrade confirmation: the group of the attribute it was opened for, its close
// style, and when the main game panel may open it (remote switch and cool-down on the
// wall clock, remote values checked as they arrive).
#include "tests/ui/panels/UpgradePanelsFixture.h"

#include "ui/panels/PanelUpgradeSuccessDialog.h"
#include "ui/panels/PanelWait.h"

#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Clock.h"
#include "platform/wexa/InputSim.h"

#include <chrono>

namespace panel_test {
namespace {

using C = PanelUpgradeSuccessDialogContext;

// Tests the upgrade confirmation both as a panel opened directly with a context and through the
// road that first asks whether it may show. The state behind that question is the last-shown time
// in mgrGame, stamped by a showing, and the switch and cool-down in cop_db. The switch is off by
// default, so a test that goes through tryOpen applies remote values first. Time is moved with
// advance instead of waiting, and the cool-down is measured from the stamp to the current clock.
class UpgradeDialogTest : public UpgradePanelsTest {
protected:
    // Takes JSON text, so a case can send the same key as a number or as a string, as the
    // cool-down cases do with 0 and "30".
    static void applyRemote(const char* json) { db::cop_db::applyRemote(kestle::Json::parse(json)); }
    static void advance(int64_t seconds) { kestle::Clock::advance(std::chrono::seconds(seconds)); }
    // Opens through the main game panel's road and runs until the dialog has loaded.
    std::shared_ptr<PanelUpgradeSuccessDialog> openedAfterUpgrade(int lvType, int level) {
        // Null can mean two things: tryOpen refused, or the dialog did not load within the frames
        // loadedPanel allows. The cool-down test reads it as a refusal.
        if (!PanelUpgradeSuccessDialog::tryOpen(lvType, level)) return nullptr;
        return loadedPanel<PanelUpgradeSuccessDialog>();
    }
};

TEST_F(UpgradeDialogTest, ShowsOnlyTheGroupOfTheAttributeItWasOpenedFor) {
    struct Case {
        int lvType;
        int level;
        const char* shown;
    };
    // Each case has a different level, so a label left over from another case would not match.
    const Case cases[] = {
        {C::LV_TYPE_SPEED, 3, "speed"},     {C::LV_TYPE_SCALE, 7, "scale"}, {C::LV_TYPE_CAPACITY, 2, "capacity"},
        {C::LV_TYPE_TIME, 4, "time"},       {C::LV_TYPE_POWER, 9, "power"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Zeroed so that the stamp checked below can only come from this opening, not from the
        // previous case.
        mgrGame::lastShowUpgradeUiTime = 0;
        auto p = openLoaded<PanelUpgradeSuccessDialog>(C{c.lvType, c.level});
        const std::pair<wexa::Group*, const char*> groups[] = {{p->groupSpeed, "speed"},
                                                               {p->groupScale, "scale"},
                                                               {p->groupCapacity, "capacity"},
                                                               {p->groupTime, "time"},
                                                               {p->groupPower, "power"}};
        for (const auto& [group, name] : groups) {
            ASSERT_NE(group, nullptr) << name;
            // Compares both ways: the group of the case must be visible and the other four hidden.
            EXPECT_EQ(group->visible(), std::string(name) == c.shown) << name;
        }
        EXPECT_EQ(p->labelLevel->text(), std::to_string(c.level));
        EXPECT_EQ(mgrGame::lastShowUpgradeUiTime, Tools::nowSecond());
        p->close(true);
    }
}

TEST_F(UpgradeDialogTest, AnUnknownTypeOrNoContextClosesWithAnErrorLine) {
    // Types 0 and 6 have no group. The empty any and the any holding an int are the two ways in
    // which the context is not of the expected type.
    const std::any contexts[] = {std::any(C{0, 3}), std::any(C{6, 3}), std::any(), std::any(42)};
    for (const auto& ctx : contexts) {
        log().clear();
        auto p = openLoaded<PanelUpgradeSuccessDialog>(ctx);
        EXPECT_TRUE(p->isClosed());
        EXPECT_TRUE(log().contains("PanelUpgradeSuccessDialog:", kestle::LogLevel::Error));
        // A dialog that closes on a bad context leaves no stamp, so it does not start the
        // cool-down for the next real upgrade.
        EXPECT_EQ(mgrGame::lastShowUpgradeUiTime, 0);
    }
}

TEST_F(UpgradeDialogTest, TheRemoteSwitchChoosesTheCloseButtonAndBothClose) {
    for (int continueStyle : {0, 1}) {
        SCOPED_TRACE(continueStyle);
        // Set before the dialog opens, since the style is checked right after loading. With 0
        // buttonClose shows, with 1 buttonContinueClose, and the other one is hidden.
        db::cop_db::b_word_continue_close_ui = continueStyle;
        auto p = openLoaded<PanelUpgradeSuccessDialog>(C{C::LV_TYPE_SPEED, 1});
        wexa::Button* shown = continueStyle ? p->buttonContinueClose : p->buttonClose;
        wexa::Button* hidden = continueStyle ? p->buttonClose : p->buttonContinueClose;
        EXPECT_TRUE(shown->visible());
        EXPECT_FALSE(hidden->visible());
        EXPECT_TRUE(wexa::input::click(*shown));
        EXPECT_TRUE(p->isClosed());
    }
}

TEST_F(UpgradeDialogTest, OpensBehindTheWaitAfterAnUpgradeAndNotAgainWithinTheCoolDown) {
    Director::setWaitPanel<PanelWait>();
    applyRemote(R"({"b_show_upgrade_success_ui": 1})");
    auto first = openedAfterUpgrade(C::LV_TYPE_TIME, 4);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->groupTime->visible());
    EXPECT_FALSE(first->groupScale->visible());
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr); // the wait is gone once it opened
    first->close(true);

    // The default cool-down is 10 s and its end counts as passed: 9 s after the first showing the
    // dialog is refused, one second later it opens. Closing the first dialog does not shorten the
    // wait.
    advance(9);
    EXPECT_EQ(openedAfterUpgrade(C::LV_TYPE_POWER, 2), nullptr);
    advance(1);
    auto second = openedAfterUpgrade(C::LV_TYPE_POWER, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->groupPower->visible());
}

TEST_F(UpgradeDialogTest, OpensByClassNameBehindTheWait) {
    Director::setWaitPanel<PanelWait>();
    // The fixture resets ProgressPanels for each test, so the opener has to be registered here
    // before the panel can be opened by its class name.
    PanelUpgradeSuccessDialog::registerOpener();
    ASSERT_TRUE(ProgressPanels::openPanel(PanelUpgradeSuccessDialog::PANEL_CLASS, C{C::LV_TYPE_CAPACITY, 5}));
    // Right after the call only the wait is certain to be up. The dialog needs some frames to
    // load, which loadedPanel runs.
    EXPECT_NE(Director::findPanel<PanelWait>(), nullptr);
    auto p = loadedPanel<PanelUpgradeSuccessDialog>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->groupCapacity->visible());
    EXPECT_EQ(p->labelLevel->text(), "5");
}

TEST_F(UpgradeDialogTest, MayShowByTheSwitchAndTheCoolDownOnTheWallClock) {
    struct Case {
        const char* what;
        const char* remote;
        int64_t lastShownAgo; // seconds before now; 0: never shown; negative: after now
        bool canShow;
        const char* warning;  // part of the expected warning, or null
    };
    // A stamp in the future counts as passed: with -3600 the stamp is now + 3600, the elapsed time
    // is negative, and the dialog may still show. A negative cool-down falls back to 10 s, so 9 s
    // is refused and 10 s allowed.
    const Case cases[] = {
        {"switch off by default", "{}", 0, false, nullptr},
        {"never shown", R"({"b_show_upgrade_success_ui": 1})", 0, true, nullptr},
        {"within the default 10 s", R"({"b_show_upgrade_success_ui": 1})", 9, false, nullptr},
        {"10 s passed", R"({"b_show_upgrade_success_ui": 1})", 10, true, nullptr},
        {"remote cool-down 30", R"({"b_show_upgrade_success_ui": 1, "cd_show_upgrade_success_ui": "30"})", 29, false, nullptr},
        {"remote cool-down 0", R"({"b_show_upgrade_success_ui": 1, "cd_show_upgrade_success_ui": 0})", 1, true, nullptr},
        {"clock set back an hour", R"({"b_show_upgrade_success_ui": 1})", -3600, true, nullptr},
        {"negative cool-down uses 10 s", R"({"b_show_upgrade_success_ui": 1, "cd_show_upgrade_success_ui": -100000})", 9,
         false, "cd_show_upgrade_success_ui is -100000"},
        {"negative cool-down, 10 s passed", R"({"b_show_upgrade_success_ui": 1, "cd_show_upgrade_success_ui": -5})", 10,
         true, "cd_show_upgrade_success_ui is -5"},
        {"switch neither 0 nor 1", R"({"b_show_upgrade_success_ui": 7})", 0, false, "b_show_upgrade_success_ui is 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the defaults first, so that a switch or cool-down from the previous case does
        // not carry over into one that leaves the key out.
        db::cop_db::resetDefaults();
        applyRemote(c.remote);
        // Zero stays a plain 0, the mark for never shown, and does not become the current time.
        // For 9 the stamp is now - 9.
        mgrGame::lastShowUpgradeUiTime = c.lastShownAgo == 0 ? 0 : Tools::nowSecond() - c.lastShownAgo;
        // Cleared after the remote values are applied, so the warning looked for below must be
        // written by canShow itself.
        log().clear();
        EXPECT_EQ(PanelUpgradeSuccessDialog::canShow(), c.canShow);
        if (c.warning) {
            EXPECT_TRUE(log().contains(c.warning, kestle::LogLevel::Warning));
        }
    }
}

TEST_F(UpgradeDialogTest, AClockSetBackAfterAShowingDoesNotHoldTheDialogBack) {
    applyRemote(R"({"b_show_upgrade_success_ui": 1})");
    auto p = openedAfterUpgrade(C::LV_TYPE_SPEED, 2);
    ASSERT_NE(p, nullptr);
    p->close(true);
    advance(-86400); // the player sets the phone's clock back a day
    // The old stamp now lies a day ahead of the clock. Taken as a plain difference it would block
    // the dialog for that day and the cool-down on top.
    auto again = openedAfterUpgrade(C::LV_TYPE_SPEED, 3);
    ASSERT_NE(again, nullptr);
    // The showing is stamped on the clock as it is now, so the cool-down runs from here.
    EXPECT_EQ(mgrGame::lastShowUpgradeUiTime, Tools::nowSecond());
    again->close(true);
    advance(5);
    // 5 s is less than 10, so it is refused. This also proves that the future stamp was replaced,
    // because a stamp ahead of the clock would let the dialog show.
    EXPECT_FALSE(PanelUpgradeSuccessDialog::canShow());
}

} // namespace
} // namespace panel_test
