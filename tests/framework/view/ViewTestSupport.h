// Shared set-up of the view tests: UI packages come from the tests' own data folder
// (the package name is the last part of the address), and the view layer's static
// state is reset around every test.
#pragma once
#include "tests/support/EngineTest.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewBase.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"

#include <string>

namespace viewtest {

inline std::string dataPackage(const std::string& address) {
    return std::string(HOLE_SOURCE_DIR) + "/tests/framework/view/data/" + address.substr(address.rfind('/') + 1);
}

inline void resetViews() {
    ExportViewTool::reset();
    ViewServiceHooks::reset();
    PanelBase::resetBannerState();
    ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
        auto* e = kestle::Engine::current();
        auto run = [address, done] { done(wexa::Package::addPackage(dataPackage(address)) != nullptr); };
        if (e) e->post(run);
        else run();
    });
    Director::reset();
    wexa::Factory::reset();
    QKEventDispatcher::reset();
}

class ViewTest : public hole::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetViews();
    }
    void TearDown() override {
        Director::reset();
        ViewBase::setPackageLoader(nullptr);
        EngineTest::TearDown();
    }
    static void loadVt() { ASSERT_NE(wexa::Package::addPackage(dataPackage("vt")), nullptr); }
};

} // namespace viewtest
