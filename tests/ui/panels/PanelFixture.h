// Fixture of the panel tests: a fresh engine on the fixed clock, the Director's layers,
// and the game's own UI packages read straight from assets/Game/wexa/ (the package is
// added at the next frame, as a load would answer).
#pragma once
#include "ui/panels/PanelsReset.h"
#include "ui/panels/PrivacyConsent.h"
#include "ui/panels/ViewTipItem.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/IEventListener.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "framework/res/QKWebRequest.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewBase.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/Engine.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

#include "tests/support/EngineTest.h"
#include "tests/support/ScriptedChannel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace panel_test {

using Messages = hole::test::BusMessages;

inline void resetPanels() { resetPanelsState(); }

class UiPanelTest : public hole::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetPanels();
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
    }
    void TearDown() override {
        resetPanels();
        ViewBase::setPackageLoader(nullptr);
        EngineTest::TearDown();
    }
    // Item rows for tests that name items.
    static void loadItems(const char* json) {
        auto r = CfgLoader::decode(json);
        ASSERT_TRUE(r.tables);
        db::_allDbs = r.tables;
    }
    // Frames until the panel's content is there (at most 1 s).
    template <class P>
    std::shared_ptr<P> openLoaded(std::any ctx = {}) {
        auto p = Director::openPanel<P>(std::move(ctx));
        for (int i = 0; i < 60 && !p->isLoaded(); ++i) step();
        EXPECT_TRUE(p->isLoaded());
        return p;
    }
};

} // namespace panel_test
