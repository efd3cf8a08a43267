// Fixture of the developer tools' tests: the progression state of the progress tests,
// the panel state reset, UI packages loaded from the authored content (at the next
// frame, as the app loads them), the Director's layers, the bag, timers and a started
// game.
#pragma once
#include "ui/panels/PanelsReset.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Engine.h"
#include "platform/wexa/Package.h"
#include "progress/ProgressPanels.h"

#include "tests/progress/ProgressFixture.h"

namespace devtools_test {

class DevtoolsFixture : public progress_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        resetPanelsState();
        ProgressPanels::reset();
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
    }
    void TearDown() override {
        resetPanelsState();
        ProgressPanels::reset();
        ViewBase::setPackageLoader(nullptr);
        ProgressFixture::TearDown();
    }
    void frame() {
        step();
        QKEventDispatcher::Update();
    }
};

} // namespace devtools_test
