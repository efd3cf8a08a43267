// mgrAlert's effects on the panel layers: the flashes' sequences (fade in, the callback
// once black, the hold, fade out, gone), coin flights (none without an icon or for a
// count of 0; each icon bursts 0.2 s, jumps 0.8..1.2 s for a time of 1, and goes back to
// the pool), a curve flight, and the down-text banner cut short by a second call.
#include "PanelFixture.h"

#include "ui/panels/mgrAlert.h"
#include "ui/widgets/IconAnim.h"

#include "framework/view/PANEL_LAYER.h"
#include "framework/view/ToolsUI.h"
#include "platform/wexa/Image.h"

namespace {

using panel_test::UiPanelTest;

class AlertEffects : public UiPanelTest {
protected:
    template <class T>
    static std::vector<T*> on(int layer) {
        std::vector<T*> out;
        for (const auto& c : Director::getLayer(layer)->children())
            if (auto* n = dynamic_cast<T*>(c.get())) out.push_back(n);
        return out;
    }
    // Seconds of frames until `done` holds (at most `limit`).
    float secondsUntil(const std::function<bool()>& done, float limit = 5) {
        float t = 0;
        while (!done() && t < limit) {
            step();
            t += kFrame;
        }
        return t;
    }
};

TEST_F(AlertEffects, FlashesFadeInHoldAndFadeOutThenGo) {
    int black = 0;
    mgrAlert::playBlackFlash(0.5f, [&black] { ++black; });
    auto graphs = on<wexa::Graph>(PANEL_LAYER::TOP);
    ASSERT_EQ(graphs.size(), 1u);
    wexa::Graph* g = graphs[0];
    EXPECT_EQ(g->fillColor(), 0x000000ffu);
    EXPECT_EQ(g->width(), wexa::Root::inst().width());
    EXPECT_FLOAT_EQ(g->alpha(), 0.0f);
    const float in = secondsUntil([&] { return black > 0; });
    EXPECT_NEAR(in, 0.3f, 2 * kFrame);
    EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
    runFrames(27); // within the 0.5 s hold
    EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
    const float rest = secondsUntil([&] { return on<wexa::Graph>(PANEL_LAYER::TOP).empty(); });
    EXPECT_NEAR(rest, 0.05f + 0.3f, 3 * kFrame);
    EXPECT_EQ(black, 1);

    mgrAlert::playPhotoFlash();
    ASSERT_EQ(on<wexa::Graph>(PANEL_LAYER::TOP).size(), 1u);
    EXPECT_EQ(on<wexa::Graph>(PANEL_LAYER::TOP)[0]->fillColor(), 0xffffffffu);
    EXPECT_NEAR(secondsUntil([&] { return on<wexa::Graph>(PANEL_LAYER::TOP).empty(); }), 0.58f, 3 * kFrame);
}

TEST_F(AlertEffects, CoinsBurstOutJumpToTheCurrencyAndGoBackToThePool) {
    mgrAlert::alertCoinToCurrency(1.0f, glm::vec2(300, 500), 3);
    EXPECT_TRUE(on<IconAnim>(PANEL_LAYER::UI_TOP).empty()) << "no coin row: no flight";

    loadItems(R"({"item_db": {"2": {"id": "2", "name": "金币", "icon": "ui://base/coin"}}})");
    mgrAlert::alertCoinToCurrency(1.0f, glm::vec2(300, 500), 0);
    EXPECT_TRUE(on<IconAnim>(PANEL_LAYER::UI_TOP).empty());

    mgrAlert::currencyWorldPos = {20, 30};
    mgrAlert::alertCoinToCurrency(1.0f, glm::vec2(300, 500), 4);
    auto icons = on<IconAnim>(PANEL_LAYER::UI_TOP);
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[0]->loader()->url(), "ui://base/coin");
    EXPECT_FLOAT_EQ(icons[0]->scaleX(), 0.75f) << "1.5 x the end scale";
    runFrames(11); // nearly the whole 0.2 s burst: 50..150 px sideways or downwards
    for (auto* icon : icons) {
        const float d = glm::distance(glm::vec2(icon->x(), icon->y()), glm::vec2(300, 500));
        EXPECT_GE(d, 0.98f * 50.0f);
        EXPECT_LE(d, 151.0f);
        EXPECT_GE(icon->y(), 499.0f);
    }
    const float jump = secondsUntil([&] { return on<IconAnim>(PANEL_LAYER::UI_TOP).empty(); });
    EXPECT_GE(jump, 0.8f - kFrame);
    EXPECT_LE(jump, 1.2f + 2 * kFrame);
    EXPECT_EQ(Pool::Inst().count<IconAnim>(), 4u);
    EXPECT_FLOAT_EQ(icons[0]->x(), 20.0f) << "landed on the target";
    EXPECT_FLOAT_EQ(icons[0]->scaleX(), 0.5f);

    // The next flight reuses a pooled icon.
    int landed = 0;
    mgrAlert::bezierTo("ui://base/coin", 0.5f, {0, 0, 0}, {100, 100, 0}, 2.0f, [&landed] { ++landed; });
    EXPECT_EQ(Pool::Inst().count<IconAnim>(), 3u);
    EXPECT_NEAR(secondsUntil([&] { return landed > 0; }), 0.5f, 2 * kFrame);
    EXPECT_EQ(Pool::Inst().count<IconAnim>(), 4u);
}

TEST_F(AlertEffects, ASecondDownTextCutsTheFirstAndStaysItsOwnTime) {
    mgrAlert::alertDownText(1);
    ASSERT_TRUE(mgrAlert::downTextIcon);
    IconAnim* icon = mgrAlert::downTextIcon.get();
    EXPECT_EQ(icon->loader()->url(), "ui://main/mark_01");
    const glm::vec2 at = ToolsUI::getOffsetCenter(0, -200);
    EXPECT_FLOAT_EQ(icon->y(), at.y);
    runFrames(30); // 0.5 s into the first punch
    mgrAlert::alertDownText(2);
    EXPECT_EQ(mgrAlert::downTextIcon.get(), icon) << "one icon, kept";
    EXPECT_EQ(icon->loader()->url(), "ui://main/mark_02");
    EXPECT_FLOAT_EQ(icon->scaleX(), 1.0f) << "the second punch starts from scale 1";
    runFrames(66); // 1.1 s after the second call: still there
    EXPECT_EQ(on<IconAnim>(PANEL_LAYER::UI_TOP).size(), 1u);
    runFrames(14);
    EXPECT_TRUE(on<IconAnim>(PANEL_LAYER::UI_TOP).empty());
    EXPECT_EQ(mgrAlert::downTextIcon.get(), icon);
    EXPECT_EQ(Pool::Inst().count<IconAnim>(), 0u) << "the banner's icon does not go back";
}

} // namespace
