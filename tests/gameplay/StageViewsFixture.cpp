/*
 * Answers the stage's view requests from asset files under the test's control, and drives a loaded
 * stage by frames, messages and clocks. SetUp installs the config rows and the loader before
 * startStage, whose mode change requests a view through them. A request reaches its callback
 * through a task posted to the engine, or waits in pending_ until release. The helpers that look
 * up the current view dereference stage, so startStage comes first.
 */
#include "StageViewsFixture.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "framework/view/Director.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Template.h"


namespace gameplay_test {

namespace {
// Cuts the address to its file name without extension: "a/common_stage1.prefab" gives
// "common_stage1", the form used in failing and held.
std::string nameOf(const std::string& address) {
    auto slash = address.rfind('/');
    auto dot = address.rfind('.');
    return address.substr(slash + 1, dot - slash - 1);
}
} // namespace

void ViewServer::install() {
    // The loader is static state holding this server's address, so uninstall must run before the
    // server is destroyed.
    stageBase::setViewLoader([this](const std::string& address, stageBase::ViewTemplateCallback cb) {
        const std::string name = nameOf(address);
        requested.push_back(name);
        // Held is tested before failing, so a name in both sets gets no answer, not even a null
        // one, until release.
        if (held.count(name)) {
            pending_.emplace(name, std::move(cb));
            return;
        }
        const bool fail = failing.count(name) > 0;
        kestle::Engine::current()->post([address, fail, cb] { cb(fail ? nullptr : kestle::Template::load(address)); });
    });
}

void ViewServer::uninstall() { stageBase::setViewLoader(nullptr); }

void ViewServer::release(const std::string& templateName) {
    // Requests made from now on are answered directly; failing is read again below, so a test can
    // change the outcome while a view is held.
    held.erase(templateName);
    auto range = pending_.equal_range(templateName);
    for (auto it = range.first; it != range.second; ++it) {
        const std::string address = stageBase::stageViewAddress(templateName);
        const bool fail = failing.count(templateName) > 0;
        auto cb = it->second;
        kestle::Engine::current()->post([address, fail, cb] { cb(fail ? nullptr : kestle::Template::load(address)); });
    }
    pending_.erase(range.first, range.second);
}

std::string StageViewsFixture::config(int wordPercent, int nextPercent) {
    std::string rows = R"("stage_view_db": {)";
    for (int i = 1; i <= 3; ++i) {
        rows += (i > 1 ? "," : "") + std::string("\n    \"") + std::to_string(i) + R"(": {"id": ")" + std::to_string(i) +
                R"(", "mode": 0, "currModeStageRealId": ")" + std::to_string(i) +
                R"(", "openYear": 2020, "openMonth": 1, "openDay": 1, "prefabName": "common_stage)" + std::to_string(i) +
                R"(", "showNextWordEatedPercent": )" + std::to_string(wordPercent) +
                R"(, "showNextStageEatedPercent": )" + std::to_string(nextPercent) + R"(, "lightIntensity": 0.8})";
    }
    rows += "\n  },";
    std::string cfg = gameplayConfig();
    // Replaces the text from the first key up to the second, so the rows' closing comma joins them
    // to what follows. If either key is absent, the config comes back unchanged.
    const auto from = cfg.find(R"("stage_view_db": {)");
    const auto to = cfg.find(R"("stage_view_id_rule_config_db")");
    if (from == std::string::npos || to == std::string::npos) return cfg;
    return cfg.substr(0, from) + rows + "\n  " + cfg.substr(to);
}

void StageViewsFixture::SetUp() {
    GameplayFixture::SetUp();
    progress_test::loadConfig(config());
    gameplay::setupPhysicsLayers();
    server.install();
}

void StageViewsFixture::TearDown() {
    ViewServer::uninstall();
    Director::reset();
    GameplayFixture::TearDown();
}

void StageViewsFixture::startStage() {
    std::string error;
    auto t = kestle::Template::load("Assets/Game/res/stage/stage01", &error);
    ASSERT_TRUE(t) << error;
    stageObj = t->instantiate();
    stage = stageObj->getComponent<stageBase>();
    ASSERT_TRUE(stage);
    stage->onGameModeChanged();
    frames(12); // the view's answer, then the 0.1 s finishing step
    ASSERT_TRUE(viewObj());
}

void StageViewsFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        step(dt);
        QKEventDispatcher::Update();
    }
}

void StageViewsFixture::wait(float s) {
    // Rounds to the nearest tenth: 2.2 s gives 22 steps, and under 0.05 s gives none.
    const int n = static_cast<int>(s * 10.0f + 0.5f);
    for (int i = 0; i < n; ++i) {
        // The wall clock moves first, so code run in the frame already sees the new time.
        kestle::Clock::advance(std::chrono::milliseconds(100));
        frames(1, 0.1f);
    }
}

void StageViewsFixture::progress(float p) {
    QKEventDispatcher::DispatchEvent("REFRESH_EATED_OBJECT_PROGRESS", p);
    frames(1);
}

void StageViewsFixture::eatLetters(int n) {
    auto letters = viewObj()->getComponentsInChildren<EatableNextScript>(true);
    // Each call starts again at the first letter, and n is capped at the number found.
    for (int i = 0; i < n && i < static_cast<int>(letters.size()); ++i)
        QKEventDispatcher::DispatchEvent(EatableNextScript::MSG_NEXT_EATED_SUCCESSED, letters[static_cast<size_t>(i)]);
    // Pumps messages without stepping the engine, so no frame time passes.
    QKEventDispatcher::Update();
}

} // namespace gameplay_test
