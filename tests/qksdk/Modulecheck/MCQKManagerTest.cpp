// The corner tap codes: classification of releases, code entry with its 2 s reset,
// and the two actions. Releases are fed through the engine's input, time through the
// fixed-clock frame driver.
#include "tests/qksdk/UI/QKUiTestEnv.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "qksdk/Modulecheck/Common/MCQKBrevil.h"
#include "qksdk/Modulecheck/Common/MCQKManager.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/UI/QKUiDriver.h"

namespace {

using QKSDK::Modulecheck::Common::MCQKManager;
using QKSDK::UI::QKUiDriver;

// Feeds taps through the simulated mouse and counts in panelOpened how often the debug code fires
// its hook. The hook captures this fixture, so TearDown resets the manager before the fixture goes
// away.
class TapCodeTest : public qkui::test::QKUiTest {
protected:
    int panelOpened = 0;
    void SetUp() override {
        QKUiTest::SetUp();
        MCQKManager::resetForTests();
        MCQKManager::goldFingerShow = [this] { ++panelOpened; };
    }
    void TearDown() override {
        MCQKManager::resetForTests();
        QKUiTest::TearDown();
    }
    // One release at (x, y from the bottom), then one frame to see it.
    void release(float x, float y) {
        kestle::Input::setMousePosition({x, y});
        kestle::Input::setMouseButton(0, true);
        // The press needs a frame of its own: a release is only seen when the button was down in
        // an earlier frame.
        step(1.0f / 60.0f);
        kestle::Input::setMouseButton(0, false);
        step(1.0f / 60.0f);
    }
    // Both points lie 10 pixels from the top and from their side of a 1080 by 1920 screen. Any
    // digit other than 1 goes to the right corner.
    void corner(char digit) { release(digit == '1' ? 10.0f : 1070.0f, 1910.0f); }
    void enter(const std::string& code, float pause = 0.5f) {
        for (char c : code) {
            corner(c);
            // The pause is turned into frames of 1/60 s; the default of 0.5 s makes 30. It has to
            // stay below the 2 s reset for a code to survive.
            runFrames(static_cast<int>(pause * 60.0f), 1.0f / 60.0f);
        }
    }
};

TEST_F(TapCodeTest, ClassifiesReleasesByCorner) {
    struct Case {
        float x, y;
        int w, h;
        const char* point;
    } cases[] = {
        {249, 1910, 1080, 1920, "1"}, {250, 1910, 1080, 1920, "0"}, {831, 1910, 1080, 1920, "2"},
        {830, 1910, 1080, 1920, "0"}, {10, 1670, 1080, 1920, "0"},  {10, 1671, 1080, 1920, "1"},
        {540, 960, 1080, 1920, "0"},  {300, 1910, 400, 1920, "2"},  {200, 1910, 400, 1920, "1"}, // overlap: top-left
    };
    // The corners are 250 pixels wide and high with the border outside: x 249 counts and 250 does
    // not, and on the right 1080 - 250 = 830 does not but 831 does. At a width of 400 the corners
    // overlap, and x 200 goes to the left one.
    for (const auto& c : cases)
        EXPECT_EQ(MCQKManager::Classify(c.x, c.y, c.w, c.h), c.point) << c.x << "," << c.y << " on " << c.w;
}

#if HOLE_DEBUG_TOOLS

TEST_F(TapCodeTest, TheRightsCodeShowsTheDialog) {
    MCQKManager::Init();
    MCQKManager::copyRightInfo = QKSDK::Tools::QKTools::Base64Encode("© Hole");
    // The whole entry takes far more than 2 s, yet it works, because the reset time is measured
    // from the latest tap.
    enter(MCQKManager::ENTER_CODE_RIGHT, 1.9f);
    EXPECT_TRUE(QKUiDriver::IsShown("版权信息"));
    EXPECT_TRUE(QKUiDriver::IsShown("© Hole"));
    EXPECT_TRUE(QKUiDriver::PressButton("确定"));
}

TEST_F(TapCodeTest, APauseOfTwoSecondsRestartsTheEntry) {
    MCQKManager::Init();
    const std::string code = MCQKManager::ENTER_CODE_GOLD_FINGER;
    enter(code.substr(0, 4));
    runFrames(120, 1.0f / 60.0f); // 2 s more: the reset fires
    EXPECT_EQ(MCQKManager::inputCode, "");
    enter(code.substr(4));
    // The second half alone is not the code, since the first half was dropped.
    EXPECT_EQ(panelOpened, 0);
    // Clears the leftover second half, which would otherwise stand in front of the full code.
    runFrames(125, 1.0f / 60.0f);
    enter(code);
    EXPECT_EQ(panelOpened, 1);
}

TEST_F(TapCodeTest, AReleaseElsewhereClearsTheCodeAtOnce) {
    MCQKManager::Init();
    const std::string code = MCQKManager::ENTER_CODE_GOLD_FINGER;
    enter(code.substr(0, 5));
    // The centre of the screen classifies as "0", which empties the code without waiting for the
    // timer.
    release(540, 960);
    EXPECT_EQ(MCQKManager::inputCode, "");
    enter(code);
    EXPECT_EQ(panelOpened, 1);
}

TEST_F(TapCodeTest, TheDebugCodeTwiceInARowOpensThePanelOnce) {
    MCQKManager::Init();
    enter(MCQKManager::ENTER_CODE_GOLD_FINGER);
    enter(MCQKManager::ENTER_CODE_GOLD_FINGER); // extends the kept code
    EXPECT_EQ(panelOpened, 1);
}

TEST_F(TapCodeTest, CodesAreSettings) {
    // The setting is changed before Init(), and the taps that follow have to match the new value.
    MCQKManager::ENTER_CODE_GOLD_FINGER = "22112211";
    MCQKManager::Init();
    enter("22112211");
    EXPECT_EQ(panelOpened, 1);
}

#else

TEST_F(TapCodeTest, ABuildWithoutDebugToolsHasNoTapCodes) {
    MCQKManager::Init();
    EXPECT_EQ(kestle::GameObject::find("MCQKManager"), nullptr);
    // Called directly, since no object exists that would watch the input; even then nothing is
    // collected.
    MCQKManager::ClickListener("2");
    EXPECT_EQ(MCQKManager::inputCode, "");
    for (char c : MCQKManager::ENTER_CODE_GOLD_FINGER) MCQKManager::ClickListener(std::string(1, c));
    EXPECT_EQ(panelOpened, 0);
}

#endif

} // namespace
