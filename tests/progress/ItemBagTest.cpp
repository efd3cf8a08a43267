// The item bag: loading, the change message and its pooled record, persistence,
// statistics by reason and the 32-bit cap.
#include "ProgressFixture.h"

#include "progress/ItemChangeEvent.h"
#include "progress/ProgressStatistics.h"

#include "platform/kestle/Log.h"

namespace {

using progress_test::ProgressFixture;

// Turns add and sub reports into text lines such as "add 1 3 5" (id, count, reason), so a test can
// compare the whole sequence at once. The two other callbacks are ignored.
class CountingStatistics : public IProgressStatisticsSink {
public:
    std::vector<std::string> lines;
    void statisOnStageEnd(const std::string&, const std::string&, const std::string&) override {}
    void statisCommonEvent(const std::string&, const std::string&, const std::string&) override {}
    void statisOnAddItemAmount(const std::string& id, int c, const std::string& r) override {
        lines.push_back("add " + id + " " + std::to_string(c) + " " + r);
    }
    void statisOnSubItemAmount(const std::string& id, int c, const std::string& r) override {
        lines.push_back("sub " + id + " " + std::to_string(c) + " " + r);
    }
};

// Keeps what each "ITEM_CHANGE" carried at the time, and the record object itself.
class ChangeLog : public IEventListener {
public:
    ChangeLog() {
        // The payload has to be exactly a shared_ptr to ItemChangeEvent, otherwise any_cast throws
        // in the middle of the delivery.
        QKEventDispatcher::RegisterEvent("ITEM_CHANGE", this, [this](const std::any& d) {
            auto e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(d);
            records.push_back(e);
            // Copied by value because the record object is pooled and a later change overwrites
            // its fields.
            copies.push_back(*e);
            // Runs after both pushes, so a change made inside the callback lands behind the outer
            // one in records and copies.
            if (onChange) onChange(*e);
        });
    }
    bool isListenerValid() override { return true; }
    std::vector<std::shared_ptr<ItemChangeEvent>> records;
    std::vector<ItemChangeEvent> copies;
    std::function<void(const ItemChangeEvent&)> onChange;
};

class ItemBag : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        stats = std::make_shared<CountingStatistics>();
        ProgressStatistics::setSink(stats);
    }
    // The sink is set through a static call and outlives the test object, so it is removed here
    // before the base fixture tears down the rest.
    void TearDown() override {
        ProgressStatistics::setSink(nullptr);
        ProgressFixture::TearDown();
    }
    std::shared_ptr<CountingStatistics> stats;
};

TEST_F(ItemBag, FirstStartFillsFromTheTableAndSaves) {
    startBagAndTimers();
    EXPECT_EQ(bag->getItemAmount("1"), 10);
    EXPECT_EQ(bag->getItemAmount("820"), 1);
    EXPECT_EQ(bag->getItemAmount("nope"), 0);
    // ordered_json keeps the keys as they stand in the text, so begin() shows which item was
    // written first, not which key sorts first.
    auto j = nlohmann::ordered_json::parse(saved("items_data"));
    EXPECT_EQ(j.begin().key(), "1");
    EXPECT_EQ(j["1"].dump(), R"({"amount":10,"bRepeated":false})");
}

TEST_F(ItemBag, SavedBagIsKeptAndMissingItemsAdded) {
    // Item "2" differs from its initCount of 0, and "999" has no row in item_db; both must survive
    // the load. "1" is absent and has to come from the table.
    setSaved("items_data", R"({"2":{"amount":40,"bRepeated":true},"999":{"amount":3,"bRepeated":false}})");
    startBagAndTimers();
    EXPECT_EQ(bag->getItemAmount("2"), 40);
    EXPECT_TRUE(bag->isItemRepeated("2"));
    EXPECT_EQ(bag->getItemAmount("999"), 3);
    EXPECT_EQ(bag->getItemAmount("1"), 10);
    // Loaded items keep their saved order and the missing ones are added behind them.
    EXPECT_EQ(bag->getAllItemInBag().keys().front(), "2");
}

TEST_F(ItemBag, UnreadableBagIsLoggedKeptAsideAndReplaced) {
    kestle::LogCapture log;
    setSaved("items_data", R"({"2":{"amount":"many"}})");
    startBagAndTimers();
    EXPECT_TRUE(log.contains("mItem.loadRecord error:", kestle::LogLevel::Error));
    // One amount of the wrong type discards the saved bag, so "2" falls back to its initCount, 0.
    EXPECT_EQ(bag->getItemAmount("2"), 0);
    EXPECT_EQ(saved("items_data_unreadable"), R"({"2":{"amount":"many"}})");
}

TEST_F(ItemBag, ChangesSendTheRecordAfterStoringAndSaving) {
    startBagAndTimers();
    ChangeLog changes;
    int seenInBag = -1;
    std::string seenSaved;
    // Reads the bag and the save during the delivery itself. If the message went out before the
    // store or the save, these would hold the old 10 instead of 15.
    changes.onChange = [&](const ItemChangeEvent& e) {
        seenInBag = bag->getItemAmount(e.itemId, true);
        seenSaved = saved("items_data");
    };
    bag->addItem("1", 5, -1);
    ASSERT_EQ(changes.copies.size(), 1u);
    const auto& e = changes.copies[0];
    EXPECT_EQ(e.itemId, "1");
    EXPECT_EQ(e.count, 15);
    EXPECT_EQ(e.lastCount, 10);
    EXPECT_EQ(e.changeCount, 5);
    EXPECT_EQ(e.reason, -1);
    ASSERT_TRUE(e.itemDb);
    EXPECT_EQ(e.itemDb->id, "1");
    EXPECT_EQ(seenInBag, 15);
    EXPECT_NE(seenSaved.find(R"("1":{"amount":15)"), std::string::npos);

    // Taking 15 from 15 is allowed, and the item stays in the saved text with amount 0 rather than
    // being removed.
    EXPECT_TRUE(bag->subItem("1", 15, -1)); // exactly the whole amount
    EXPECT_EQ(changes.copies.back().changeCount, -15);
    EXPECT_EQ(bag->getItemAmount("1"), 0);
    EXPECT_NE(saved("items_data").find(R"("1":{"amount":0)"), std::string::npos);

    // The pooled record is reused: a stored reference sees the next change.
    EXPECT_EQ(changes.records[0], changes.records[1]);
    // The first message carried 15, which copies[0] still holds, but the shared record now shows
    // the second change.
    EXPECT_EQ(changes.records[0]->count, 0);
}

TEST_F(ItemBag, NestedChangeTakesASecondRecord) {
    startBagAndTimers();
    ChangeLog changes;
    // The inner addItem runs while the record of the outer change is still being delivered, so the
    // pool must hand out another one. The id check ends the recursion, since the change of "2"
    // starts no further change.
    changes.onChange = [&](const ItemChangeEvent& e) {
        if (e.itemId == "1") bag->addItem("2", 1, -1);
    };
    bag->addItem("1", 1, -1);
    ASSERT_EQ(changes.records.size(), 2u);
    EXPECT_NE(changes.records[0], changes.records[1]);
    EXPECT_EQ(changes.copies[1].itemId, "2");
}

TEST_F(ItemBag, RefusalsAndNoOps) {
    startBagAndTimers();
    ChangeLog changes;
    // Taking 0 succeeds even from an empty stack. The failures below are an empty id, 11 out of
    // 10, and an id the bag does not hold.
    EXPECT_TRUE(bag->subItem("2", 0, -1));
    EXPECT_FALSE(bag->subItem("", 5, -1));
    EXPECT_FALSE(bag->subItem("1", 11, -1));
    EXPECT_FALSE(bag->subItem("nope", 1, -1));
    // addItem ignores an id without a row, unlike setItem further down, which stores it. Adding 0,
    // setting the present amount and setting a negative one also send no message.
    bag->addItem("nope", 3, -1);
    bag->addItem("1", 0, -1);
    bag->setItem("1", 10);
    bag->setItem("1", -1);
    EXPECT_TRUE(changes.copies.empty());
    EXPECT_EQ(bag->getItemAmount("nope"), 0);

    bag->setItem("nope", 4); // stored without a row
    ASSERT_EQ(changes.copies.size(), 1u);
    EXPECT_EQ(changes.copies[0].reason, 0);
    // The record has no itemDb for such an id, so a listener has to check it before use.
    EXPECT_FALSE(changes.copies[0].itemDb);
    EXPECT_EQ(bag->getItemAmount("nope"), 4);
    EXPECT_TRUE(bag->enoughItem("nope", 4));
    EXPECT_TRUE(bag->enoughItem("1", 0));
    EXPECT_FALSE(bag->isOwned("2"));
}

// A reason is reported when the bAddItem flag of its row matches the direction: row 5 has true and
// reports additions, row 4 has false and reports subtractions. The configured list ends at 5, so
// -1 and 99 have no row and report nothing.
TEST_F(ItemBag, StatisticsFollowTheReasonRow) {
    startBagAndTimers();
    bag->addItem("1", 3, 5); // adding reason
    bag->subItem("1", 3, 5); // not reported: 5 is an adding reason
    bag->addItem("1", 3, 4); // not reported: 4 is not an adding reason
    bag->subItem("1", 2, 4);
    bag->addItem("1", 1, -1);
    bag->subItem("1", 1, 99); // past the list
    EXPECT_EQ(stats->lines, (std::vector<std::string>{"add 1 3 5", "sub 1 2 4"}));
}

TEST_F(ItemBag, AmountsAreCappedAt32Bits) {
    kestle::LogCapture log;
    startBagAndTimers();
    ChangeLog changes;
    bag->setItem("1", 2147483000);
    bag->addItem("1", 1000, -1);
    EXPECT_EQ(bag->getItemAmount("1"), 2147483647);
    // 2147483000 + 1000 would pass 2147483647, so 647 is added, and the message carries that real
    // difference, not the requested 1000.
    EXPECT_EQ(changes.copies.back().changeCount, 647);
    EXPECT_TRUE(log.contains("capped", kestle::LogLevel::Warning));
    size_t sent = changes.copies.size();
    bag->addItem("1", 5, -1); // already at the cap: nothing changes
    EXPECT_EQ(changes.copies.size(), sent);
    EXPECT_EQ(bag->getItemAmount("1"), 2147483647);
}

TEST_F(ItemBag, TypesAndSelling) {
    startBagAndTimers();
    bag->addItem("9", 4, -1);
    EXPECT_EQ(bag->getItemByType(2), (std::vector<std::string>{"3", "9", "50"}));
    // Counts the distinct owned ids, not the pieces: 2 of "3", 4 of "9" and 1 of "50" give 3. The
    // static getAllItem reads the table instead and so includes "51", of which the bag holds none.
    EXPECT_EQ(bag->getItemCountByType(2), 3);
    EXPECT_EQ(mItem::getAllItem(2), (std::vector<std::string>{"3", "9", "50", "51"}));
    bag->sellItem("9", 0); // the whole amount, 3 each
    EXPECT_EQ(bag->getItemAmount("9"), 0);
    // 4 pieces at 3 each bring 12 of the sellItemId "1", on top of its initial 10.
    EXPECT_EQ(bag->getItemAmount("1"), 22);
}

} // namespace
