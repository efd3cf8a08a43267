// Fixture of the SDK UI tests: a fresh engine (EngineTest) with the UI registry reset,
// SDK logging on, a portrait 1080 x 1920 screen and the game's UI root present, so the
// game-input gate can be read from it.
#pragma once
#include "platform/kestle/Application.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/wexa/Root.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/UI/QKUiManager.h"
#include "tests/support/EngineTest.h"

namespace qkui::test {

class QKUiTest : public hole::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QKSDK::UI::QKUiManager::Reset();
        kestle::ui::Font::resetOSFonts();
        QKSDK::Tools::QKLog::setDebug(true);
        kestle::Screen::setSize(1080, 1920);
        wexa::Root::inst();
    }
    void TearDown() override {
        QKSDK::UI::QKUiManager::Reset();
        kestle::ui::Font::resetOSFonts();
        QKSDK::Tools::QKLog::reset();
        EngineTest::TearDown();
    }
    static bool gameInputBlocked() { return wexa::Root::inst().inputBlocked(); }
};

} // namespace qkui::test
