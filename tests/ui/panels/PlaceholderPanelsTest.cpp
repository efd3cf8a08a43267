// Every panel of the start road and the shells build from the authored packages with
// all their exported nodes.
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelAgeTip.h"
#include "ui/panels/PanelDialog.h"
#include "ui/panels/PanelItemGet.h"
#include "ui/panels/PanelLoading.h"
#include "ui/panels/PanelPrivacy.h"
#include "ui/panels/PanelPrivacyTip.h"
#include "ui/panels/PanelTest.h"
#include "ui/panels/PanelWait.h"
#include "ui/panels/PanelWarpWithWhite.h"
#include "ui/panels/PanelWarpWithoutAnim.h"
#include "ui/panels/mgrAlert.h"

namespace panel_test {
namespace {

// Opens panels through the Director and checks that each loads without an error about an exported
// node, then checks which button of the item panel runs its callback. The template method takes
// the panel type: it clears the log, opens the panel, steps the engine until the load callback
// reports success, and closes the panel before the next type is tried. The item test uses the
// plain fixture and must load its item row first, since the panel takes its name and description
// from there.
class PanelBuildTest : public UiPanelTest {
protected:
    template <class P>
    void buildsCleanly(const char* name) {
        // Cleared for each panel, so an error logged by one type cannot fail the check of the
        // next.
        log().clear();
        bool ok = false;
        // A load that reports false, or takes more than 60 steps, leaves ok false and fails below
        // under the panel's name.
        auto p = Director::openPanel<P>({}, [&](bool r) { ok = r; });
        for (int i = 0; i < 60 && !ok; ++i) step();
        EXPECT_TRUE(ok) << name;
        EXPECT_FALSE(log().contains("exported node", kestle::LogLevel::Error)) << name;
        p->close(true);
    }
};

TEST_F(PanelBuildTest, EveryPanelBuildsWithAllItsExportedNodes) {
    buildsCleanly<PanelLoading>("PanelLoading");
    buildsCleanly<PanelWait>("PanelWait");
    buildsCleanly<PanelAgeTip>("PanelAgeTip");
    buildsCleanly<PanelPrivacyTip>("PanelPrivacyTip");
    buildsCleanly<PanelPrivacy>("PanelPrivacy");
    buildsCleanly<PanelDialog>("PanelDialog");
    buildsCleanly<PanelItemGet>("PanelItemGet");
    buildsCleanly<PanelTest>("PanelTest");
    buildsCleanly<PanelWarpWithoutAnim>("PanelWarpWithoutAnim");
    buildsCleanly<PanelWarpWithWhite>("PanelWarpWithWhite");
}

TEST_F(UiPanelTest, GotItemPanelShowsTheItemAndOnlyYesRunsTheCallback) {
    loadItems(R"({"item_db": {"1": {"id": "1", "name": "钻石", "desc": "珍贵", "icon": "ui://base/none"}}})");
    int runs = 0;
    ItemInfo info;
    info.itemId = "1";
    info.count = 30;
    info.cb = [&] { ++runs; };
    auto p = openLoaded<PanelItemGet>(info);
    EXPECT_EQ(p->labelAmount->text(), "*30");
    EXPECT_EQ(p->labelName->text(), "钻石");
    EXPECT_EQ(p->labelDesc->text(), "珍贵");
    EXPECT_TRUE(p->imageGotTitle->visible());
    EXPECT_FALSE(p->imageUnlockTitle->visible());
    p->on_click_buttonBack();
    EXPECT_EQ(runs, 0);
    // Back has closed the first panel, so a second is opened with the same info; runs then goes
    // from 0 to 1 through yes alone.
    p = openLoaded<PanelItemGet>(info);
    p->on_click_buttonYes();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace panel_test
