// Chest countdowns on the one-second tick of the running manager: a countdown runs only
// while its ready item is not there and the tick is not held, adds the ready item at 0,
// and is kept across a reload.
#include "SkinsFixture.h"

#include "platform/kestle/GameObject.h"

namespace {

using skins_test::SkinsFixture;

class ChestCountdown : public SkinsFixture {
protected:
    // The manager as the app runs it: its start loads the record and starts the tick.
    void startManager() {
        auto* obj = kestle::GameObject::create("Main");
        obj->addComponent<mgrGame>();
        step();
    }
    void seconds(int n) { runFrames(n * 10, 0.1f); }
};

TEST_F(ChestCountdown, ReadyItemArrivesWhenTheCountdownEnds) {
    mgrGame::setChest2DialogOpenTime(3);
    mgrGame::setChest1DialogOpenTime(2);
    mItem::Inst->setItem("803", 1); // chest 1 is ready already: it does not count down
    startManager();
    seconds(2);
    EXPECT_EQ(mgrGame::getChest2DialogOpenTime(), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount("804"), 0);
    seconds(1);
    EXPECT_EQ(mgrGame::getChest2DialogOpenTime(), 0);
    EXPECT_EQ(mItem::Inst->getItemAmount("804"), 1);
    EXPECT_EQ(mgrGame::getChest1DialogOpenTime(), 2);
    EXPECT_EQ(mItem::Inst->getItemAmount("803"), 1);
    seconds(3); // nothing more happens at 0
    EXPECT_EQ(mgrGame::getChest2DialogOpenTime(), 0);
    EXPECT_EQ(mItem::Inst->getItemAmount("804"), 1);
}

TEST_F(ChestCountdown, HeldTickChangesNothingAndTheCountdownSurvivesAReload) {
    mgrGame::setChest3DialogOpenTime(100);
    startManager();
    mgrGame::bPauseTimer = true; // an ad plays
    seconds(5);
    EXPECT_EQ(mgrGame::getChest3DialogOpenTime(), 100);
    mgrGame::bPauseTimer = false;
    seconds(5);
    EXPECT_EQ(mgrGame::getChest3DialogOpenTime(), 95);
    reload();
    EXPECT_EQ(mgrGame::getChest3DialogOpenTime(), 95);
}

TEST_F(ChestCountdown, ReduceStopsAtZero) {
    mgrGame::setChest1DialogOpenTime(50);
    mgrGame::reduceChest1DialogOpenTime(20);
    EXPECT_EQ(mgrGame::getChest1DialogOpenTime(), 30);
    mgrGame::reduceChest1DialogOpenTime(40);
    EXPECT_EQ(mgrGame::getChest1DialogOpenTime(), 0);
    reload();
    EXPECT_EQ(mgrGame::getChest1DialogOpenTime(), 0);
}

TEST_F(ChestCountdown, CollectedChestLeavesTheOfferedList) {
    mgrGame::currSaveInfo.chestIdToAlertCountsDict->set("2", 4);
    mgrGame::saveRecord();
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(2), 4);
    mgrGame::removeChestIdFromAlertCountsDict(2);
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(2), 0);
    reload();
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(2), 0);
}

} // namespace
