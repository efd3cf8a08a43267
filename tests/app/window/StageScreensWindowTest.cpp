// The screens of the first common stage as the holegame executable draws them in the
// window, checked the way a player reads them: the start page's mode buttons carry their
// picture and name and no stray labels show; the money machine stays a machine (its
// bobbing arrow does not fill the screen); the result panel shows one coin bar and its
// reward on the dimmed stage; the next stage's continue layer shows its whole button.
// The runs play the same input script as the headless run, side by side.
#include "tests/app/window/AppWindow.h"
#include "tests/platform/desktop/VirtualDisplay.h"

#include "tests/support/EngineTest.h"
#include "tests/support/GameRun.h"

#include <future>

namespace {

using namespace hole::test;
using kestle::Json;

class StageScreensWindowTest : public EngineTest {
protected:
    VirtualDisplay display;

    void SetUp() override {
        EngineTest::SetUp();
        if (!display.start(480, 480)) GTEST_SKIP() << display.error();
    }
};

struct Screen {
    int rc = -1;
    std::string log;
    Shot shot;
};

const Json* named(const Json& list, const std::string& name) {
    for (const auto& n : list)
        if (n.is_object() && n.value("name", "") == name) return &n;
    return nullptr;
}

const Json& item(const Json& package, const std::string& name) {
    static const Json none = Json::object();
    const Json* i = named(package["items"], name);
    return i ? *i : none;
}

// The share of a design rectangle's pixels (edges included: the window is small) that
// pass a test.
template <class Pred> double shareWhere(const Shot& s, float x, float y, float w, float h, Pred pred) {
    const float sx = s.w / kDesignW, sy = s.h / kDesignH;
    int all = 0, hit = 0;
    for (int py = std::max(0, int(y * sy)); py < std::min(s.h, int((y + h) * sy)); ++py)
        for (int px = std::max(0, int(x * sx)); px < std::min(s.w, int((x + w) * sx)); ++px, ++all)
            if (pred(s.at(px, py))) ++hit;
    return all ? double(hit) / all : 0;
}

// Pixels lighter than `min` on every channel: text and pictures on dark or blue grounds.
double lightShare(const Shot& s, float x, float y, float w, float h, int min) {
    return shareWhere(s, x, y, w, h, [min](Rgb c) { return c.r >= min && c.g >= min && c.b >= min; });
}

double nearShare(const Shot& s, float x, float y, float w, float h, Rgb colour, int tol) {
    return shareWhere(s, x, y, w, h, [&](Rgb c) { return near(c, colour, tol); });
}

} // namespace

TEST_F(StageScreensWindowTest, TheStagesScreensReadAsAPlayerExpects) {
    const std::string script = hole::test::quoted(HOLE_SOURCE_DIR "/assets/input/play_first_stage.json");
    auto run = [&](const std::string& name, const std::string& args) {
        return std::async(std::launch::async, [this, name, args] {
            Screen r;
            const std::string file = (dataDir() / (name + ".png")).string();
            r.rc = runAppInWindow(dataDir(), name, args + " --screenshot " + hole::test::quoted(file), r.log);
            r.shot = readPng(file);
            return r;
        });
    };
    // The start page without input; the machine's arrow bobbing while the hole sells (it
    // filled the screen from about 9.4 s); the result panel up; the continue layer.
    auto start = run("start", "--frames 330");
    auto selling = run("selling", "--seed 1 --frames 1300 --input " + script);
    auto result = run("result", "--seed 1 --frames 2020 --input " + script);
    auto next = run("next", "--seed 1 --frames 2400 --input " + script);
    const Screen st = start.get(), sell = selling.get(), res = result.get(), cont = next.get();
    for (const Screen* s : {&st, &sell, &res, &cont}) {
        ASSERT_EQ(s->rc, 0) << s->log;
        ASSERT_GT(s->shot.w, 0) << s->log;
    }
    const Json pgame = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(pgame.is_object());

    {
        SCOPED_TRACE("start page");
        // The mode panel's buttons carry their names (light text) and pictures (a dark
        // hole in a coloured tile); blank squares have neither.
        const Json* modes = named(item(pgame, "PanelGame")["children"], "cc_comModeBtns");
        ASSERT_TRUE(modes);
        const float mx = modes->value("x", 0.0f), my = modes->value("y", 0.0f);
        const Json& panel = item(pgame, "ComModeBtns");
        const float mw = panel.value("width", 0.0f), mh = panel.value("height", 0.0f);
        EXPECT_GT(lightShare(st.shot, mx, my, mw, mh, 160), 0.0001);
        EXPECT_GT(nearShare(st.shot, mx, my, mw, mh, {20, 20, 24}, 10), 0.002) << "no picture on the mode buttons";
        // No stray energy labels ("0") under the progress bar while their boxes are hidden.
        EXPECT_LT(lightShare(st.shot, 400, 88, 160, 70, 200), 0.002);
    }
    {
        SCOPED_TRACE("selling at the money machine");
        // The stage and its machine, not a red screen: the arrow's red stays a small part.
        EXPECT_LT(countColours(sell.shot, {{240, 64, 64}}, 60, 0, 0, 1, 1), sell.shot.w * sell.shot.h / 50);
    }
    {
        SCOPED_TRACE("result panel");
        ASSERT_NE(res.log.find("stage: stage 1 of mode 0 ended"), std::string::npos) << res.log;
        ASSERT_EQ(res.log.find("result: paid"), std::string::npos) << "the panel was closed already";
        // The panel's coin bar lies exactly over the HUD's: one coin, its colour stopping
        // at the coin's edge (a second bar beside it showed a second coin).
        const Json base = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/base/base_wex.bytes");
        const Json& bar = item(base, "CustomGoldBarMain");
        const Json* coin = named(bar["children"], "icon");
        ASSERT_TRUE(coin);
        const Rgb gold = parseColour(coin->value("fillColor", ""));
        const Json* hudBar = named(item(pgame, "PanelGame")["children"], "cc_LRT_comMoney");
        ASSERT_TRUE(hudBar);
        const float cx = hudBar->value("x", 0.0f) + coin->value("x", 0.0f);
        const float cy = hudBar->value("y", 0.0f) + coin->value("y", 0.0f);
        const float cw = coin->value("width", 0.0f);
        EXPECT_GT(nearShare(res.shot, cx + cw * 0.3f, cy + cw * 0.3f, cw * 0.4f, cw * 0.4f, gold, 16), 0.8);
        EXPECT_LT(nearShare(res.shot, cx + cw + 2, cy, 14, cw, gold, 40), 0.05);
        EXPECT_LT(nearShare(res.shot, cx, cy + cw + 2, cw, 14, gold, 40), 0.05);
        // The reward reads on the dimmed stage, not on a white sheet.
        EXPECT_LT(lightShare(res.shot, 88, 120, 400, 400, 235), 0.05);
    }
    {
        SCOPED_TRACE("continue layer");
        ASSERT_NE(cont.log.find("waiting for continue"), std::string::npos) << cont.log;
        // The button's whole background inside the window, just above the bottom edge.
        const Json& button = item(pgame, "Button");
        const Json* bg = named(button["children"], "bg");
        ASSERT_TRUE(bg);
        const Rgb blue = parseColour(bg->value("fillColor", ""));
        const float h = button.value("height", 0.0f);
        EXPECT_GT(nearShare(cont.shot, 188, 1000 - h, button.value("width", 0.0f), h, blue, 16), 0.6);
    }
}
