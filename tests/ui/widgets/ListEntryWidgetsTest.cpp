// The daily-quest, kennel and recruit list entries of "main": built as their classes
// from the game's items with every node bound; their buttons only write their log line.
#include "ui/widgets/CustomItemDailyQuest.h"
#include "ui/widgets/CustomItemDogHouse.h"
#include "ui/widgets/CustomItemRecruit.h"

#include "tests/ui/widgets/WidgetFixture.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ScaleButton.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/InputSim.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class ListEntryWidgets : public widgets_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        wexa::Factory::bind<CustomItemDailyQuest>(CustomItemDailyQuest::URL);
        wexa::Factory::bind<CustomItemDogHouse>(CustomItemDogHouse::URL);
        wexa::Factory::bind<CustomItemRecruit>(CustomItemRecruit::URL);
        ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/main/main"), nullptr);
    }
    // Clicks each button and checks that its log line, and nothing else, came of it.
    void clicksOnlyLog(const std::vector<std::pair<wexa::Button*, std::string>>& buttons) {
        for (const auto& [b, line] : buttons) {
            SCOPED_TRACE(line);
            ASSERT_NE(b, nullptr);
            log().clear();
            ASSERT_TRUE(wexa::input::click(*b));
            EXPECT_TRUE(log().contains("---> " + line));
            EXPECT_EQ(QKEventDispatcher::dispatcher().pendingCount(), 0);
        }
    }
};

TEST_F(ListEntryWidgets, EntriesBindTheirNodesAndTheirButtonsOnlyLog) {
    log().clear();
    auto& quest = make<CustomItemDailyQuest>();
    auto& dog = make<CustomItemDogHouse>();
    auto& recruit = make<CustomItemRecruit>();
    dog.setY(200); // side by side, as a list places them
    recruit.setY(400);
    EXPECT_FALSE(log().contains("exported node")) << "every node is in the items";
    EXPECT_NE(quest.progressBar, nullptr);
    EXPECT_NE(quest.spriteOk, nullptr);
    EXPECT_NE(recruit.groupMoney, nullptr);
    clicksOnlyLog({{quest.buttonReceive, "on_click_buttonReceive"},
                   {dog.buttonFollow, "on_click_buttonFollow"},
                   {dog.buttonAdAdopt, "on_click_buttonAdAdopt"},
                   {dog.buttonPutBack, "on_click_buttonPutBack"},
                   {recruit.buttonRecruit, "on_click_buttonRecruit"},
                   {recruit.buttonUpgrade, "on_click_buttonUpgrade"}});
    // The recruit buttons grow while pressed.
    for (wexa::Button* b : {recruit.buttonRecruit, recruit.buttonUpgrade})
        EXPECT_NE(b->displayObject()->getComponent<ScaleButton>(), nullptr);
}

} // namespace
