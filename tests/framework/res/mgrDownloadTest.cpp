// The background download queue: one item per resource, priority order, start gate.
#include "ResFixture.h"

#include "framework/res/mgrDownload.h"

using namespace restest;
using res::TextAsset;

// Drives the background download queue over test resources: requests go in through loadRes,
// startDownload opens the gate, and stepping frames lets the loads finish and the callbacks run.
// The queue is static state shared by the tests, so it is reset after the fixture is set up and
// again before the fixture is torn down. The tests put their files first, then call start and
// create, and compare the order in which callbacks recorded results.
class mgrDownloadTest : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        mgrDownload::reset();
    }
    void TearDown() override {
        mgrDownload::reset();
        ResFixture::TearDown();
    }
};

TEST_F(mgrDownloadTest, RequestsForOneResourceShareAnItemWithTheFirstPriority) {
    put("Game/res/fx.txt", "fx");
    start();
    mgrDownload::create();
    std::vector<int> order;
    int prio[] = {DownloadPriority::pri10, DownloadPriority::pri0, DownloadPriority::pri20};
    for (int i = 0; i < 3; ++i)
        mgrDownload::loadRes<TextAsset>("Assets/Game/res/fx.txt", "", [&, i](auto t) { order.push_back(t ? i : -1); }, prio[i]);
    // The three requests name the same path, so the dictionary keeps one entry with the first
    // request's pri10; the later pri0 and pri20 do not change it.
    ASSERT_EQ(mgrDownload::downloadQueneDict.size(), 1u);
    EXPECT_EQ(mgrDownload::downloadQueneDict.begin()->second.priority, DownloadPriority::pri10);
    EXPECT_EQ(mgrDownload::downloadQueneDict.begin()->second.resLoadedCount, 1);
    mgrDownload::startDownload();
    frames(30);
    // Callbacks run in the order they were added, not by their own priorities, which would put 2
    // first. A null asset would record -1.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
    EXPECT_TRUE(mgrDownload::currLoadingQueneItemCacheKey.empty());
}

TEST_F(mgrDownloadTest, LoadsHighestPriorityFirstThenInQueueOrderOnlyAfterStart) {
    for (auto* n : {"a", "b", "c", "d"}) put(std::string("Game/res/") + n + ".txt", n);
    start();
    mgrDownload::create();
    // d is loaded in the foreground first, so it is cached.
    std::shared_ptr<TextAsset> d;
    ResLoader::loadRes<TextAsset>("Assets/Game/res/d.txt", [&](auto t) { d = t; });
    frames(4);
    ASSERT_TRUE(d);

    std::vector<std::string> loaded;
    auto note = [&](std::shared_ptr<TextAsset> t) { loaded.push_back(t ? t->text() : "none"); };
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/a.txt", "", note, DownloadPriority::pri0);
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/b.txt", "", note, DownloadPriority::pri5);
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/missing.txt", "", note, DownloadPriority::pri20);
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/c.txt", "", note, DownloadPriority::pri0);
    mgrDownload::loadRes<TextAsset>("", "", note, DownloadPriority::pri0);        // nothing to load: none at once
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/d.txt", "", note, DownloadPriority::priN20); // cached: at once
    EXPECT_EQ(loaded, (std::vector<std::string>{"none", "d"}));
    frames(60);
    EXPECT_EQ(loaded.size(), 2u); // nothing loads before startDownload

    // Now pri20 goes first and answers none because missing.txt was not put, then pri5 gives b,
    // and the two pri0 items keep their request order, a before c.
    mgrDownload::startDownload();
    frames(120);
    // A failed resource answers none and the queue goes on.
    EXPECT_EQ(loaded, (std::vector<std::string>{"none", "d", "none", "b", "a", "c"}));
}

TEST_F(mgrDownloadTest, ThrowingCallbackDoesNotStopTheOthersOrTheQueue) {
    put("Game/res/a.txt", "a");
    put("Game/res/b.txt", "b");
    start();
    mgrDownload::create();
    std::vector<std::string> got;
    // The throw comes from the first of two callbacks on a's item; the second must still get its
    // text, and the queue must still move on to b at priority 0.
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/a.txt", "", [](auto) { throw std::runtime_error("boom"); }, 5);
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/a.txt", "", [&](auto t) { got.push_back(t->text()); }, 5);
    mgrDownload::loadRes<TextAsset>("Assets/Game/res/b.txt", "", [&](auto t) { got.push_back(t->text()); }, 0);
    mgrDownload::startDownload();
    frames(60);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
}
