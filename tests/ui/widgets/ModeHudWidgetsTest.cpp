// The HUD widgets of the small-man and flying-saucer modes, built from the game's own
// "pgame" items, and the small widgets of "main" (share picture, floating score number,
// sliding cursor bar).
#include "ui/widgets/CustomMaskLoader.h"
#include "ui/widgets/CustomMode18ExpProgress.h"
#include "ui/widgets/CustomMode18Score.h"
#include "ui/widgets/CustomMode19EnergyProgress.h"
#include "ui/widgets/CustomMode19ExpProgress.h"
#include "ui/widgets/CustomMode19Score.h"
#include "ui/widgets/CustomRaidBar.h"
#include "ui/widgets/CustomScoreBar.h"

#include "tests/ui/widgets/WidgetFixture.h"

#include "framework/event/BASE_MSG.h"
#include "framework/pool/Pool.h"
#include "framework/res/ResAssets.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

namespace {

// Levels 0..2; mode 18 needs 0, 100, 300 and mode 19 0, 200, 600.
const char* kScaleTable = R"({"hole_scale_db": {
    "0": {"id": "0", "upgradeNeedExp": 0, "mode19UpgradeNeedExp": 0},
    "1": {"id": "1", "upgradeNeedExp": 100, "mode19UpgradeNeedExp": 200},
    "2": {"id": "2", "upgradeNeedExp": 300, "mode19UpgradeNeedExp": 600}}})";

// Adds the mode widgets' classes, both UI packages and a three-level experience table to the
// widget fixture. Tests then build widgets with make, change the static game values and send the
// matching message.
class ModeHudWidgets : public widgets_test::WidgetFixture {
protected:
    // The base set-up comes first because it clears the class bindings and the packages; anything
    // registered before it would be lost.
    void SetUp() override {
        WidgetFixture::SetUp();
        wexa::Factory::bind<CustomMode18ExpProgress>(CustomMode18ExpProgress::URL);
        wexa::Factory::bind<CustomMode18Score>(CustomMode18Score::URL);
        wexa::Factory::bind<CustomMode19ExpProgress>(CustomMode19ExpProgress::URL);
        wexa::Factory::bind<CustomMode19EnergyProgress>(CustomMode19EnergyProgress::URL);
        wexa::Factory::bind<CustomMode19Score>(CustomMode19Score::URL);
        wexa::Factory::bind<CustomMaskLoader>(CustomMaskLoader::URL);
        wexa::Factory::bind<CustomScoreBar>(CustomScoreBar::URL);
        wexa::Factory::bind<CustomRaidBar>(CustomRaidBar::URL);
        ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/pgame/pgame"), nullptr);
        ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/main/main"), nullptr);
        progress_test::loadConfig(kScaleTable);
        // The count is static and would otherwise carry over from an earlier test.
        CustomScoreBar::scoreCount = 0;
    }
    // The base tear-down disposes the widgets first. The pool is reset after that, so a score
    // number handed back in one test is not given out in the next.
    void TearDown() override {
        WidgetFixture::TearDown();
        Pool::reset();
    }
};

TEST_F(ModeHudWidgets, ExperiencePercentages) {
    struct Case { int level, exp; bool ufo; double pct; };
    // The percentage is the progress from this level's requirement to the next one's. Level 1 with
    // 250 in mode 18 gives (250 - 100) / (300 - 100) = 75; level 1 with 400 in mode 19 gives (400
    // - 200) / (600 - 200) = 50. Experience below the level's own requirement, such as -3, shows
    // 0.
    const Case cases[] = {
        {0, 0, false, 0},    {0, 50, false, 50},  {1, 250, false, 75}, {1, 100, false, 0},
        {1, -3, false, 0},   {1, 400, true, 50},  {0, 200, true, 100},
        {2, 0, false, 100},  {2, 900, true, 100}, // the last level: no next row, full bar
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(widgets::expPercent(c.level, c.exp, c.ufo), c.pct)
            << "level " << c.level << " exp " << c.exp << (c.ufo ? " mode 19" : " mode 18");
    // A next level that needs no more than this one is full, not a division by zero.
    progress_test::loadConfig(R"({"hole_scale_db": {"0": {"id": "0", "upgradeNeedExp": 40},
                                                     "1": {"id": "1", "upgradeNeedExp": 40}}})");
    // Both levels need 40, so the span to divide by is 0.
    EXPECT_DOUBLE_EQ(widgets::expPercent(0, 45, false), 100);
}

TEST_F(ModeHudWidgets, SmallManBarAndScoreFollowTheirMessage) {
    auto& bar = make<CustomMode18ExpProgress>();
    auto& score = make<CustomMode18Score>();
    ASSERT_TRUE(bar.progressBarExp && bar.labelLevel && bar.comMaxEnergy && bar.labelCurEnergy);
    ASSERT_TRUE(score.labelCurScore);
    // Levels count from 0 in the data and from 1 on the label: level 0 reads Lv1.
    EXPECT_EQ(bar.labelLevel->text(), "Lv1");
    EXPECT_EQ(bar.progressBarExp->value(), 0);
    EXPECT_EQ(score.labelCurScore->text(), "当前分数:0");

    mgrGame::holeScaleLevelSmallMan = 1;
    mgrGame::iExpSmallMan = 250;
    mgrGame::iScoreSmallMan = 1200;
    // DispatchEvent only queues the message, and the widgets change when Update delivers it.
    // Checking the label in between proves that they do not read the game values by themselves.
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_SMALL_MAN_EXP_CHANGED);
    EXPECT_EQ(bar.labelLevel->text(), "Lv1") << "posted: shown at the next pump";
    QKEventDispatcher::Update();
    EXPECT_EQ(bar.labelLevel->text(), "Lv2");
    EXPECT_DOUBLE_EQ(bar.progressBarExp->value(), 75);
    EXPECT_EQ(score.labelCurScore->text(), "当前分数:1200");

    // The saucer's message leaves them alone.
    mgrGame::iScoreSmallMan = 5;
    // The small-man score has changed to 5 by now, so a widget that reacted to the wrong message
    // would show it.
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_UFO_EXP_CHANGED);
    QKEventDispatcher::Update();
    EXPECT_EQ(score.labelCurScore->text(), "当前分数:1200");
}

TEST_F(ModeHudWidgets, SaucerBarsAndScoreFollowTheirMessages) {
    auto& exp = make<CustomMode19ExpProgress>();
    auto& energy = make<CustomMode19EnergyProgress>();
    auto& score = make<CustomMode19Score>();
    ASSERT_TRUE(exp.progressBarExp && exp.labelLevel && energy.progressBarExp && energy.labelLevel && score.labelCurScore);
    // The expected text is built from the current value, so the test does not depend on what the
    // energy starts at.
    EXPECT_EQ(energy.labelLevel->text(), "能量值：" + std::to_string(mgrGame::iEnergyUFO));

    mgrGame::holeScaleLevelUFO = 1;
    mgrGame::iExpUFO = 400;
    mgrGame::iScoreUFO = 77;
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_UFO_EXP_CHANGED);
    QKEventDispatcher::Update();
    EXPECT_EQ(exp.labelLevel->text(), "Lv2");
    EXPECT_DOUBLE_EQ(exp.progressBarExp->value(), 50);
    EXPECT_EQ(score.labelCurScore->text(), "当前分数:77");

    // The bar is limited to 0..100 while the label shows the raw number: 130 fills the bar but
    // still reads 130, and -5 empties it but reads -5.
    const std::pair<int, double> cases[] = {{130, 100}, {-5, 0}, {42, 42}};
    for (auto [value, shown] : cases) {
        mgrGame::iEnergyUFO = value;
        QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_UFO_ENERGY_CHANGE);
        QKEventDispatcher::Update();
        EXPECT_EQ(energy.labelLevel->text(), "能量值：" + std::to_string(value));
        EXPECT_DOUBLE_EQ(energy.progressBarExp->value(), shown) << value;
    }
    // A disposed widget no longer listens (its label is kept alive here to look at).
    const auto label = std::static_pointer_cast<wexa::Text>(energy.labelLevel->shared_from_this());
    // The fixture also holds this widget and disposes it again at tear-down, so a second dispose
    // has to be harmless.
    energy.dispose();
    mgrGame::iEnergyUFO = 7;
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_UFO_ENERGY_CHANGE);
    QKEventDispatcher::Update();
    // 42 is the last value of the loop above; the 7 must not get through.
    EXPECT_EQ(label->text(), "能量值：42");
}

TEST_F(ModeHudWidgets, ScoreNumberPopsRisesAndGoesBackToThePool) {
    auto& n = make<CustomScoreBar>();
    ASSERT_TRUE(n.score);
    EXPECT_EQ(CustomScoreBar::scoreText(1234), "+1234");
    // A fraction is kept, while a whole number gets no decimal point.
    EXPECT_EQ(CustomScoreBar::scoreText(2.5), "+2.5");

    n.play(100, 500, 4321);
    EXPECT_TRUE(n.isPlaying);
    EXPECT_EQ(n.score->text(), "+4321");
    EXPECT_EQ(CustomScoreBar::scoreCount, 1);
    // While the number grows it stays at its starting height; the rise comes later.
    runFrames(6); // 0.1 s: growing
    EXPECT_GT(n.scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(n.y(), 500);

    // A play during a running one is refused with a warning: text and count stay as they were, so
    // the caller's number is dropped, not queued.
    n.play(10, 10, 1);
    EXPECT_TRUE(log().contains("number is playing", kestle::LogLevel::Warning));
    EXPECT_EQ(n.score->text(), "+4321");
    EXPECT_EQ(CustomScoreBar::scoreCount, 1);

    // 6 + 42 = 48 frames are 0.8 s, enough for the whole 0.7 s animation. The end restores the
    // scale, lowers the count and returns the number to the pool.
    runFrames(42); // past 0.7 s: at the top, done
    EXPECT_FALSE(n.isPlaying);
    EXPECT_FLOAT_EQ(n.y(), 0);
    EXPECT_FLOAT_EQ(n.x(), 100);
    EXPECT_FLOAT_EQ(n.scaleX(), 1);
    EXPECT_EQ(CustomScoreBar::scoreCount, 0);
    auto again = Pool::Inst().getByKey<CustomScoreBar>(CustomScoreBar::POOL_KEY);
    // The pool must hand back the very same object, so playing it again below tests reuse and not
    // a fresh widget.
    ASSERT_EQ(again.get(), &n);

    // The next play starts from its own place, not from the first one's.
    n.play(300, 800, 5);
    runFrames(30); // 0.5 s: rising from 800
    EXPECT_FLOAT_EQ(n.x(), 300);
    EXPECT_GT(n.y(), 0);
    EXPECT_LT(n.y(), 800);
    // 30 + 18 makes 48 frames again, past the end of the second play.
    runFrames(18);
    EXPECT_FLOAT_EQ(n.y(), 0);
    EXPECT_EQ(CustomScoreBar::scoreCount, 0);
}

TEST_F(ModeHudWidgets, RaidBarSwingsUntilStoppedAndNamesItsZone) {
    // A boundary belongs to the zone on its right: 54.9 is still zone 0 and 55 is already zone 1.
    // Positions past the last boundary stay in zone 4.
    const std::pair<float, int> zones[] = {{0, 0}, {54.9f, 0}, {55, 1}, {124, 1}, {200, 3}, {334, 4}, {335, 4}, {400, 4}};
    for (auto [x, zone] : zones) EXPECT_EQ(CustomRaidBar::zoneOf(x), zone) << x;

    auto& bar = make<CustomRaidBar>();
    ASSERT_TRUE(bar.spriteCuser);
    const float start = bar.spriteCuser->x();
    EXPECT_FALSE(bar.isStoped());
    runFrames(30);
    const float mid = bar.spriteCuser->x();
    // The cursor begins by moving left, and 30 frames are too few to reach 0.
    EXPECT_LT(mid, start);
    EXPECT_GT(mid, 0);
    // stop returns the zone under the cursor where it stands, so it has to match zoneOf for the
    // position just read.
    EXPECT_EQ(bar.stop(), CustomRaidBar::zoneOf(mid));
    EXPECT_TRUE(bar.isStoped());
    runFrames(30);
    EXPECT_FLOAT_EQ(bar.spriteCuser->x(), mid);
}

// The image bytes are built with an explicit length of 29, because they contain zeros that would
// otherwise cut the string short.
TEST_F(ModeHudWidgets, MaskLoaderShowsTheHandedTexture) {
    auto& holder = make<CustomMaskLoader>();
    ASSERT_TRUE(holder.canvas);
    std::string error;
    // The smallest PNG header that gives a size: 3 x 2.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0", 29);
    auto tex = res::Texture2D::decode("shot.png", png, error);
    ASSERT_TRUE(tex) << error;
    holder.setTexture(tex);
    ASSERT_TRUE(holder.canvas->texture());
    // The loader's texture refers to the decoded object itself, so the pointers are compared, not
    // the pixels.
    EXPECT_EQ(holder.canvas->texture()->native, std::static_pointer_cast<void>(tex));
    EXPECT_EQ(holder.canvas->texture()->width, 3);
    // Passing null empties the loader, so no earlier picture stays on show.
    holder.setTexture(nullptr);
    EXPECT_FALSE(holder.canvas->texture());
}

} // namespace
