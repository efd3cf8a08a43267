// The task list's resource phase over the real resource loader and packed bundles.
#include "../res/ResFixture.h"
#include "framework/task/TaskManager.h"

using namespace restest;

// Runs a TaskManager against real text resources to show that the loads come first, then the added
// step, then the completion callback. The number of resources added decides how large a share of
// the progress one load has.
class TaskManagerResTest : public ResFixture {};

TEST_F(TaskManagerResTest, ResourcesLoadInParallelMissingOnesCountAndCachedOnesAreSkipped) {
    put("Game/config/a.json", "{}");
    put("Game/config/b.json", "[]");
    put("Game/config/cached.json", "1");
    start();
    // Loads one file ahead of the job so that addText finds it in the cache.
    ResLoader::loadRes<res::TextAsset>("Assets/Game/config/cached.json", [](auto) {});
    frames(3);
    ASSERT_TRUE(ResLoader::isCached("Assets/Game/config/cached.json"));

    auto job = std::make_shared<TaskManager>("res", false);
    job->addText("Assets/Game/config/a.json");
    job->addText("Assets/Game/config/b.json");
    job->addText("Assets/Game/config/missing.json"); // reports back empty, still counts
    job->addText("Assets/Game/config/cached.json");  // already cached: not added
    job->addText("");
    // Three remain: a, b and the missing one; the cached path and the empty path add nothing.
    EXPECT_EQ(job->resCount(), 3);
    bool ok = false, stepSawTexts = false;
    job->addCall([&](SuccessCallback done) {
        stepSawTexts = ResLoader::isCached("Assets/Game/config/a.json") && ResLoader::isCached("Assets/Game/config/b.json");
        done(true);
    });
    std::vector<float> progress;
    job->setLoadingCallback([&](bool r) { ok = r; }, [&](float p) { progress.push_back(p); });
    job->loadAll();
    frames(20);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(stepSawTexts);
    // Three loads and one step make four units: 1/4, 2/4, 3/4, then 3/4 again as the step starts,
    // then 1.
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_FLOAT_EQ(progress[2], 3.0f / 4);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}
