/*
 * Checks QKUiManager's registry of canvases and what depends on it: the design size, the stacking
 * order and the gate that blocks game input while a window is shown. Creating a fragment registers
 * its canvas, and destroying the fragment or its object takes it out again. The gate depends both
 * on the registered canvases that are visible and on open QKDialogs, so many tests close things in
 * a mixed order and check it after each step. The last tests cover button listeners, fonts and
 * text scaling.
 */
#include "qksdk/UI/QKDialog.h"
#include "qksdk/UI/QKSimpleDialog.h"
#include "qksdk/UI/QKUiDriver.h"
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/QKUiTool.h"
#include "tests/qksdk/UI/QKUiTestEnv.h"

#include "platform/kestle/ui/Canvas.h"

using namespace QKSDK::UI;
using qkui::test::QKUiTest;

namespace {

// Needs a fragment that still has its canvas; after Destroy there is nothing to read the order
// from.
int sortOrderOf(const QKUiFragment& f) { return f.canvasObject()->getComponent<kestle::ui::Canvas>()->sortingOrder; }

TEST_F(QKUiTest, DesignSizeAndOptimizedSizeFollowTheScreen) {
    // The short edge is 1080 design units and the long edge follows the proportions: 720 x 1280
    // gives 1280 * 1080 / 720 = 1920. Sizes scale by short edge / 1080 and are cut to whole
    // numbers, so 10 becomes 6 at 720 (6.67) and 9 at 1000 (9.26). A square screen counts as
    // portrait.
    struct Case { int w, h, longEdge, optimized10; bool landscape; };
    for (auto c : {Case{720, 1280, 1920, 6, false}, Case{1080, 2340, 2340, 10, false}, Case{1920, 1080, 1920, 10, true},
                   Case{1000, 1000, 1080, 9, false}}) {
        // Reset comes first so that Init computes the sizes again for the new screen instead of
        // keeping those of the previous case.
        QKUiManager::Reset();
        kestle::Screen::setSize(c.w, c.h);
        QKUiManager::Init();
        EXPECT_EQ(QKUiManager::D_LONG_EDGE_WIDTH, c.longEdge) << c.w << "x" << c.h;
        EXPECT_EQ(QKUiTool::GetOptimizedSize(10), c.optimized10) << c.w << "x" << c.h;
        EXPECT_EQ(QKUiTool::IsLandscape(), c.landscape);
        EXPECT_EQ(QKUiManager::DesignWidth(), c.landscape ? c.longEdge : 1080);
    }
    EXPECT_TRUE(log().contains("D_LONG_EDGE_WIDTH:1080"));
    EXPECT_TRUE(log().contains("ScreenWidth:1000"));
}

TEST_F(QKUiTest, FragmentsStackNewestOnTop) {
    QKUiFragment a("A"), b("B");
    // Orders count down from 29999 by distance from the top: with two fragments the older gets
    // 29997 and the newer 29998. B stays at 29998 after A goes, as it is still the topmost.
    EXPECT_EQ(sortOrderOf(a), 29999 - 2);
    EXPECT_EQ(sortOrderOf(b), 29999 - 1);
    a.Destroy();
    EXPECT_EQ(sortOrderOf(b), 29999 - 1);
    EXPECT_EQ(QKUiManager::canvasObjectList(), std::vector<kestle::GameObject*>{b.canvasObject()});
    a.Destroy(); // twice: nothing
    EXPECT_EQ(QKUiManager::canvasObjectList().size(), 1u);
}

TEST_F(QKUiTest, CanvasRegisteredTwiceIsListedOnce) {
    QKUiFragment a("A");
    // The fragment registered its canvas when it was created, so this second call must not add an
    // entry; otherwise the single unregister below would leave one behind.
    QKUiManager::registerGameObjectWithCanvas(a.canvasObject());
    EXPECT_EQ(QKUiManager::canvasObjectList().size(), 1u);
    QKUiManager::unregisterGameObjectWithCanvas(a.canvasObject());
    EXPECT_TRUE(QKUiManager::canvasObjectList().empty());
    EXPECT_FALSE(gameInputBlocked()); // the canvas is shown but no longer registered
    // Objects without a canvas, and absent ones, are ignored.
    auto* plain = kestle::GameObject::create("Plain");
    QKUiManager::registerGameObjectWithCanvas(plain);
    QKUiManager::registerGameObjectWithCanvas(nullptr);
    QKUiManager::unregisterGameObjectWithCanvas(plain);
    EXPECT_TRUE(QKUiManager::canvasObjectList().empty());
}

TEST_F(QKUiTest, HiddenFragmentsDoNotBlockInput) {
    QKUiFragment a("A"), b("B");
    EXPECT_TRUE(gameInputBlocked());
    // A hidden fragment stays alive but stops counting; the gate opens only when no visible one is
    // left.
    a.SetVisible(false);
    EXPECT_TRUE(gameInputBlocked());
    b.SetVisible(false);
    EXPECT_FALSE(gameInputBlocked());
    a.SetVisible(true);
    EXPECT_TRUE(gameInputBlocked());
    // B is still there but hidden, so destroying A, the only visible fragment, opens the gate.
    a.Destroy();
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, InputGateCountsDialogsAndFragments) {
    QKUiFragment panel("Panel");
    QKDialog d;
    d.Show("标题", "内容", [](QKDialog& dlg) { dlg.Dismiss(); });
    panel.SetVisible(false);
    EXPECT_TRUE(gameInputBlocked()); // the QKDialog holds the gate
    auto simple = QKSimpleDialog::ShowDialog("a", "b", "OK", nullptr);
    // The simple dialog alone keeps the gate shut from here. If the second Dismiss released once
    // more, the count could fall short and open the input too early.
    d.Dismiss();
    d.Dismiss(); // releases once
    EXPECT_TRUE(gameInputBlocked()); // the simple dialog is still open
    QKDialog other;
    other.Show("x", "y", nullptr);
    simple->Dismiss();
    EXPECT_TRUE(gameInputBlocked()); // "other" is still open
    EXPECT_TRUE(QKUiDriver::PressButton("确定")); // no callback: the button closes it
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, CanvasDestroyedElsewhereStopsBlocking) {
    QKUiFragment a("A");
    kestle::destroy(a.canvasObject()); // e.g. its scene went away
    // Makes the manager look at its canvases again at once, which drops the destroyed one without
    // waiting for a frame.
    QKUiManager::OnObjectStatusChange();
    EXPECT_FALSE(gameInputBlocked());
    EXPECT_TRUE(QKUiManager::canvasObjectList().empty());
}

TEST_F(QKUiTest, CanvasGoneWithItsSceneReopensInputByItselfAtTheNextFrame) {
    QKUiFragment a("A");
    QKUiFragment b("B");
    ASSERT_TRUE(gameInputBlocked());
    kestle::destroy(a.canvasObject()); // nobody tells the manager
    // Only frames pass here and no manager call is made, so the manager has to notice the lost
    // canvas by itself.
    runFrames(2);
    EXPECT_TRUE(gameInputBlocked()); // "B" is still shown
    kestle::destroy(b.canvasObject());
    runFrames(2);
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, ANewEngineStartsFromAnEmptyRegistry) {
    QKUiFragment a("A");
    QKDialog d;
    d.Show("t", "c", nullptr); // left open when the run ends
    // The objects a and d live on in C++ while the windows they opened belonged to the ended run.
    // Neither may show up in the new registry or keep the gate shut, which the last check of this
    // test confirms.
    restartEngine();
    kestle::Screen::setSize(2340, 1080);
    wexa::Root::inst();
    QKUiFragment b("B");
    EXPECT_EQ(QKUiManager::canvasObjectList(), std::vector<kestle::GameObject*>{b.canvasObject()});
    EXPECT_EQ(QKUiManager::DesignWidth(), 2340); // recomputed for the new run
    b.Destroy();
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, CanvasIsScaledFromTheDesignScreen) {
    kestle::Screen::setSize(720, 1280);
    QKUiFragment f("F");
    auto* canvas = f.canvasObject()->getComponent<kestle::ui::Canvas>();
    // A 720 pixel wide screen shows 1080 design units, a factor of about 0.667, and 1280 pixels of
    // height divided by it give the 1920 units checked next.
    EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, 1e-6f);
    EXPECT_EQ(canvas->canvasSize(), glm::vec2(1080, 1920));
    EXPECT_NE(f.canvasObject()->findChild("EventSystem"), nullptr);
    auto panel = QKUiManager::CreateFullScreenPanel("unused");
    panel->setParent(f.canvasObject());
    // The full-screen panel is measured in real pixels once it has a parent, hence 720 x 1280 and
    // not the design size.
    EXPECT_EQ(panel->transform().screenRect(), (kestle::ui::Rect{0, 0, 720, 1280}));
}

TEST_F(QKUiTest, ButtonListenersAccumulateAndCanBeRemoved) {
    auto b = QKUiManager::CreateButton("go", 200, 80, QKUiManager::COMMON_THEME_COLOR_BUTTON_GREEN_RGBA);
    int first = 0, second = 0;
    // Setting a listener adds to those already there, and the id returned is what removes this one
    // later.
    auto id1 = b->setClickListener([&] { ++first; });
    b->setClickListener([&] { ++second; });
    b->button()->press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Calling the listener directly bypasses the button, so only the last one set runs: second
    // goes to 2 and first stays at 1.
    b->clickListener()(); // the last one set
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(b->removeListener(id1));
    b->button()->press();
    EXPECT_EQ(first, 1);
    b->removeAllLisenter();
    b->button()->press();
    // The press after removing id1 raised second to 3, and the press after removing all of them
    // changed nothing.
    EXPECT_EQ(second, 3);
    // The caption is stretched over the button.
    EXPECT_EQ(b->textView().transform().rect().size(), glm::vec2(200, 80));
    EXPECT_EQ(b->content(), "go");
}

TEST_F(QKUiTest, FontsFallBackToTheAppFont) {
    // No system font is registered at this point, so the app's own font is returned; after the
    // registration below the system font is preferred.
    auto app = QKUiTool::LoadSystemFont(30);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->name, "Source Han Sans CN Medium");
    kestle::ui::Font::registerOSFont("Roboto");
    auto sys = QKUiTool::LoadSystemFont(30);
    EXPECT_EQ(sys->name, "Roboto");
    EXPECT_EQ(sys->size, 30);

    QKUiFragment f("F");
    View::QKTextView t;
    t.setParent(f.canvasObject());
    t.setFontSize(40);
    kestle::Screen::setSize(720, 1280);
    QKUiFragment::optimizeText(f.canvasObject());
    // 40 * 720 / 1080 is 26.67, cut to 26. The same pass also moves the text to the system font.
    EXPECT_EQ(t.fontSize(), 26);
    EXPECT_EQ(t.font()->name, "Roboto");
}

} // namespace
