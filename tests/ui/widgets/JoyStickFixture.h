// Fixture of the joystick widget tests: a fresh engine, the UI root fitted to the design
// size 576 x 1024 on the default 1080 x 1920 screen (1.875 pixels per unit), the "pgame"
// package with CustomJoyStick bound, and a count of the two joystick messages.
#pragma once
#include "ui/widgets/CustomJoyStick.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/IEventListener.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "gameplay/joystick/JoyStick.h"
#include "platform/kestle/Input.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace joystick_test {

// Every joystick message, in order.
class JoyMessages : public IEventListener {
public:
    JoyMessages() {
        for (const char* m : {BASE_MSG::MSG_JOY_STICKER_BEGIN, BASE_MSG::MSG_JOY_STICKER_END})
            QKEventDispatcher::RegisterEvent(m, this, [this, m](const std::any&) {
                seen.push_back(m == std::string(BASE_MSG::MSG_JOY_STICKER_BEGIN) ? "begin" : "end");
                activeWhenSent.push_back(JoyStick::activeDir);
            });
    }
    bool isListenerValid() override { return true; }
    std::vector<std::string> seen;
    std::vector<bool> activeWhenSent; // JoyStick::activeDir as each receiver saw it
};

class JoyStickTest : public hole::test::EngineTest {
protected:
    static constexpr float kScale = 1.875f; // 1080 / 576

    void SetUp() override {
        EngineTest::SetUp();
        resetState();
        wexa::Root::inst().setContentScaleFactor(576, 1024);
        wexa::Factory::bind<CustomJoyStick>(CustomJoyStick::URL);
        ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/pgame/pgame"), nullptr);
        messages = std::make_unique<JoyMessages>();
    }
    void TearDown() override {
        messages.reset();
        if (stick) stick->dispose();
        stick.reset();
        resetState();
        EngineTest::TearDown();
    }
    static void resetState() {
        QKEventDispatcher::reset();
        JoyStick::reset();
        kestle::Input::reset();
        ExportViewTool::reset();
        wexa::Factory::reset();
        wexa::Package::removeAllPackages();
        wexa::Root::reset();
    }

    // The widget from its package item, on the root at (x, y) design units.
    CustomJoyStick& makeStick(float x = 0, float y = 0) {
        auto node = wexa::Package::createObjectFromURL(CustomJoyStick::URL);
        stick = std::dynamic_pointer_cast<CustomJoyStick>(node);
        EXPECT_NE(stick, nullptr) << "the item is not built as CustomJoyStick";
        if (!stick) throw std::runtime_error("no CustomJoyStick");
        stick->setXY(x, y);
        wexa::Root::inst().addChild(stick);
        return *stick;
    }
    // Design units to stage pixels.
    static glm::vec2 px(glm::vec2 design) { return design * kScale; }
    static void down(glm::vec2 design, int id = 0) { wexa::Root::inst().pointerDown(px(design), id); }
    static void move(glm::vec2 design, int id = 0) { wexa::Root::inst().pointerMove(px(design), id); }
    static void up(glm::vec2 design, int id = 0) { wexa::Root::inst().pointerUp(px(design), id); }

    std::shared_ptr<CustomJoyStick> stick;
    std::unique_ptr<JoyMessages> messages;
};

} // namespace joystick_test
