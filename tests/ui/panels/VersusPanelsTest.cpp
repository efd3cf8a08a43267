// The battle mode's two panels: the map choice posts the tapped map and closes; the win
// banner closes itself 2 s after loading and runs its callback once, at its disposal.
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelDuiZhanMapChoose.h"
#include "ui/panels/PanelDuiZhanSuc.h"

#include "platform/wexa/InputSim.h"

namespace panel_test {
namespace {

class VersusPanels : public UiPanelTest {
protected:
    void pumpFrames(int n) {
        for (int i = 0; i < n; ++i) {
            step();
            QKEventDispatcher::Update();
        }
    }
};

TEST_F(VersusPanels, TappingMapTwoPostsTwoAndCloses) {
    auto p = openLoaded<PanelDuiZhanMapChoose>();
    ASSERT_TRUE(p->buttonMap1 && p->buttonMap2);
    Messages msgs({"MSG_DUI_ZHAN_CHOOSE_MAP"});
    EXPECT_TRUE(wexa::input::click(*p->buttonMap2));
    pumpFrames(2);
    ASSERT_EQ(msgs.count("MSG_DUI_ZHAN_CHOOSE_MAP"), 1u);
    EXPECT_EQ(std::any_cast<int>(msgs.payloads.front()), 2);
    EXPECT_TRUE(p->isClosed());
}

TEST_F(VersusPanels, TheWinBannerRunsItsCallbackOnceTwoSecondsAfterLoading) {
    int calls = 0;
    auto p = openLoaded<PanelDuiZhanSuc>(PanelDuiZhanSucContext{[&calls] { ++calls; }});
    pumpFrames(110); // about 1.8 s
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(p->isClosed());
    pumpFrames(20);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(calls, 1);
    pumpFrames(130);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace panel_test
