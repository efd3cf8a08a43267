// The channel apps' guide and more-games panels open from their package items with
// their nodes bound; the Douyin and Toutiao guides close from their press-scale close
// button, the others' close node is a plain picture. The upgrade list entry changes
// nothing but the log.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/ChannelPromotionPanels.h"
#include "ui/widgets/CustomItemUpgrade.h"

#include "framework/view/ScaleButton.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Text.h"

#include <memory>
#include <typeinfo>

namespace panel_test {
namespace {

// Starts with an empty configuration, so the panels must open and bind their nodes without any
// table rows.
class ChannelPromotionPanelsTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        start(Json::object());
    }
    // Opens a panel, lets 30 frames pass, and fails if the log mentions an exported node. The type
    // name in the message tells which of the several panels opened by one test was at fault.
    template <class P>
    std::shared_ptr<P> openShown() {
        auto p = openLoaded<P>();
        runFrames(30);
        EXPECT_FALSE(log().contains("exported node")) << typeid(P).name();
        return p;
    }
};

TEST_F(ChannelPromotionPanelsTest, GuidesBindTheirNodesAndOnlyTwoCloseThemselves) {
    auto baidu = openShown<PanelFindMeBaidu>();
    EXPECT_TRUE(baidu->buttonClose && baidu->image);
    auto weixin = openShown<PanelFindMeWeixin>();
    EXPECT_TRUE(weixin->buttonClose && weixin->game_icon1 && weixin->game_icon2 && weixin->image);
    auto desktop = openShown<PanelAddToDesktopDouyin>();
    EXPECT_TRUE(desktop->buttonClose && desktop->game_icon && desktop->image);
    auto oppo = openShown<PanelMoreGameOppo>();
    EXPECT_TRUE(oppo->button_close && oppo->list);
    // No node is checked here, so loading without an exported node message is the whole test for
    // this panel.
    auto down = openShown<PanelMoreGameOppoDown>();
    auto hutui = openShown<PanelFriendHutui>();
    EXPECT_EQ(hutui->PANEL_NAME(), "互推");
    // A tap on a picture close node closes nothing.
    wexa::input::click(*oppo->button_close);
    // Gives a close the time to take effect, so that the check below would notice one.
    runFrames(30);
    EXPECT_FALSE(oppo->isClosed());

    auto douyin = openShown<PanelFindMeDouyin>();
    ASSERT_TRUE(douyin->buttonClose && douyin->game_icon && douyin->image);
    auto toutiao = openShown<PanelFindmeToutiao>();
    ASSERT_TRUE(toutiao->buttonClose && toutiao->game_icon1 && toutiao->game_icon2 && toutiao->image);
    // The panel opened last is closed first, so it is gone before the one opened earlier is
    // tapped. The casts give both the common base that the loop needs.
    for (PanelBase* p : {static_cast<PanelBase*>(toutiao.get()), static_cast<PanelBase*>(douyin.get())}) {
        auto* close = p == toutiao.get() ? toutiao->buttonClose : douyin->buttonClose;
        EXPECT_NE(ScaleButton::attach(close), nullptr);
        ASSERT_TRUE(wexa::input::click(*close));
        runFrames(40);
        EXPECT_TRUE(p->isClosed());
    }
}

// The order matters: the plain component has to be created before the class is bound to the URL,
// since afterwards the same URL yields a CustomItemUpgrade.
TEST_F(ChannelPromotionPanelsTest, UpgradeEntryIsAPlainComponentUnlessBoundAndOnlyLogs) {
    ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/main/main"), nullptr);
    auto plain = wexa::Package::createObjectFromURL(CustomItemUpgrade::URL);
    EXPECT_EQ(std::dynamic_pointer_cast<CustomItemUpgrade>(plain), nullptr);
    // The failed cast above also accepts a null object, so there may be nothing to dispose.
    if (plain) plain->dispose();

    wexa::Factory::bind<CustomItemUpgrade>(CustomItemUpgrade::URL);
    auto e = std::dynamic_pointer_cast<CustomItemUpgrade>(wexa::Package::createObjectFromURL(CustomItemUpgrade::URL));
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(log().contains("exported node"));
    ASSERT_TRUE(e->buttonUpgrade && e->textAbility && e->groupMoney && e->loaderMoneyIcon);
    // A known text is set before the click, so that a handler which rewrote the entry would be
    // seen.
    e->textName->setText("x");
    e->on_click_buttonUpgrade();
    EXPECT_TRUE(log().contains("---> on_click_buttonUpgrade"));
    EXPECT_EQ(e->textName->text(), "x");
    // The entry was never added to a parent, so the test disposes of it itself.
    e->dispose();
}

} // namespace
} // namespace panel_test
