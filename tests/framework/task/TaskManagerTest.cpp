// The task list: resource phase, steps 0.016 s apart, progress values, failures, nesting.
#include "framework/task/TaskManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Timers.h"

namespace {

// Drives TaskManager with hand-stepped engine frames, so a test controls when loads and steps
// finish. A job collects loads and steps until loadAll starts it: loads report back, steps follow
// one after another, progress goes to one callback and the final result to the other. The fixture
// records these in progress, completions and result. With nothing to load, the first step runs
// inside loadAll, while later steps wait for a timer and need frames.
class TaskManagerTest : public ::testing::Test {
protected:
    // Asks for the timer service here so that it exists before the first frame is stepped; the
    // engine member is already built by then.
    void SetUp() override { wexa::Timers::inst(); }
    kestle::Engine engine;
    std::vector<float> progress;
    int completions = 0;
    bool result = false;

    std::shared_ptr<TaskManager> job(const std::string& name = "t") {
        auto j = std::make_shared<TaskManager>(name, false);
        j->setLoadingCallback([this](bool ok) { ++completions; result = ok; },
                              [this](float p) { progress.push_back(p); });
        return j;
    }
    // A resource that reports back after `frames` frames.
    static TaskManager::ResLoad laterLoad(float delay) {
        // The delay is in seconds and the 1 means a single firing, so done is called once.
        return [delay](EmptyCallback done) { wexa::Timers::inst().add(delay, 1, [done] { done(); }); };
    }
};

TEST_F(TaskManagerTest, EmptyJobCompletesAtOnceAfterProgressOne) {
    auto j = job();
    // No frame is stepped: with nothing to wait for, the whole job runs inside this call, down to
    // its own disposal.
    j->loadAll();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(result);
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_TRUE(j->isDestroyed());
}

TEST_F(TaskManagerTest, ResourcesFirstThenStepsInOrderOneTimerFiringApart) {
    auto j = job();
    std::vector<std::string> order;
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i)
        j->addResLoad("res" + std::to_string(i), [&order, i](EmptyCallback done) {
            // Delays of 0.05, 0.1 and 0.15 s make the loads finish out of the order they were
            // added in, and step0 must still wait for the slowest.
            wexa::Timers::inst().add(0.05f * static_cast<float>(i % 3 + 1), 1, [&order, done] { order.push_back("res"); done(); });
        });
    for (int i = 0; i < 63; ++i)
        j->addCall([&, i](SuccessCallback done) {
            order.push_back("step" + std::to_string(i));
            frames.push_back(kestle::Time::frameCount());
            done(i % 2 == 0); // false results do not stop the job
        }, 1);
    j->loadAll();
    j->addResLoad("late", laterLoad(0.01f)); // ignored once started
    EXPECT_EQ(j->resCount(), 16);
    // 400 frames are 4 s, ample for 0.15 s of loads and 62 gaps of 0.02 s, about 1.4 s in all.
    engine.runFrames(400, 0.01f);

    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(result);
    ASSERT_EQ(order.size(), 79u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], "res");
    EXPECT_EQ(order[16], "step0");
    EXPECT_EQ(order[78], "step62");
    // 0.016 s apart on 0.01 s frames: two frames between steps, never the same frame.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 2) << i;
    // Progress: 1/79 .. 16/79 for the resources, then step i at (16 + i)/79, then 1.
    ASSERT_GE(progress.size(), 16u + 63u + 1u);
    EXPECT_FLOAT_EQ(progress[0], 1.0f / 79);
    EXPECT_FLOAT_EQ(progress[15], 16.0f / 79);
    EXPECT_FLOAT_EQ(progress[16], 16.0f / 79); // step 0 starts where the resources ended
    EXPECT_FLOAT_EQ(progress[17], 17.0f / 79);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(TaskManagerTest, ThrowingStepEndsJobWithFalse) {
    kestle::LogCapture log;
    auto j = job("splash");
    int ran = 0;
    j->addCall([&](SuccessCallback done) { ++ran; done(true); });
    j->addCall([](SuccessCallback) { throw std::runtime_error("no config"); });
    j->addCall([&](SuccessCallback done) { ++ran; done(true); });
    j->loadAll();
    engine.runFrames(20, 0.02f);
    // The step before the throw is the one that ran; the third is dropped, and completion comes
    // once with false.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.contains("TaskManager(splash)._processCalls index:1 err:no config", kestle::LogLevel::Error));
}

TEST_F(TaskManagerTest, ThrowingCompletionIsLoggedAndJobDisposed) {
    kestle::LogCapture log;
    auto j = std::make_shared<TaskManager>("x", false);
    j->setLoadingCallback([](bool) { throw std::runtime_error("bad listener"); });
    // The listener's exception is caught inside loadAll, so it does not reach the test, and the
    // job is still disposed.
    j->loadAll();
    EXPECT_TRUE(log.contains("TaskManager(x).onComplete[true], err:bad listener", kestle::LogLevel::Error));
    EXPECT_TRUE(j->isDestroyed());
}

TEST_F(TaskManagerTest, DisposedWhilePendingNeverRunsSuccessor) {
    auto j = job();
    int ran = 0;
    j->addCall([&](SuccessCallback done) { ++ran; done(true); });
    j->addCall([&](SuccessCallback done) { ++ran; done(true); });
    j->loadAll();
    // The first step ran inside loadAll and its successor waits on the timer; dispose drops that
    // wait, and completion is not reported.
    EXPECT_EQ(ran, 1);
    j->dispose();
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(TaskManagerTest, StepResolvingTwiceRunsSuccessorOnce) {
    auto j = job();
    int second = 0;
    // The second done must be ignored, or the next step would be started twice.
    j->addCall([](SuccessCallback done) { done(true); done(true); });
    j->addCall([&](SuccessCallback done) { ++second; done(true); });
    j->loadAll();
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TaskManagerTest, NestedJobMovesOuterProgressInsideItsStepWeight) {
    kestle::LogCapture log;
    auto outer = job("outer");
    outer->addCall([&](SuccessCallback done) { done(true); }, 1);
    outer->addCall([&](SuccessCallback done) {
        // This local pointer ends with the step while inner's second step still waits for a timer,
        // so the job has to stay alive without it until it calls done.
        auto inner = std::make_shared<TaskManager>("inner", false);
        inner->setParent(outer);
        // Setting a parent again is refused with a warning, and the progress list below still has
        // one entry per inner report.
        inner->setParent(outer);
        inner->addCall([](SuccessCallback d) { d(true); });
        inner->addCall([](SuccessCallback d) { d(true); });
        // The outer step stays open until inner completes and passes its result on.
        inner->setLoadingCallback([done](bool ok) { done(ok); });
        inner->loadAll();
    }, 2);
    outer->loadAll();
    engine.runFrames(20, 0.02f);
    EXPECT_TRUE(log.contains("TaskManager(inner).setParent: parent already exists.", kestle::LogLevel::Warning));
    ASSERT_EQ(completions, 1);
    // outer: step0 at 0/3, step1 at 1/3; inner 0, 0.5, 1 -> 1/3, 2/3, 3/3; outer end 1.
    std::vector<float> expected{0.0f, 1.0f / 3, 1.0f / 3, 2.0f / 3, 1.0f, 1.0f};
    ASSERT_EQ(progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(progress[i], expected[i]) << i;
}

TEST_F(TaskManagerTest, LogsProgressWithTwoDecimals) {
    kestle::LogCapture log;
    auto j = std::make_shared<TaskManager>("ui", true);
    j->addResLoad("Assets/Game/res/a", laterLoad(0.02f));
    // Weight 3 against the resource's 1 makes four units, so the finished load is 1/4, logged as
    // 0.25.
    j->addCall([](SuccessCallback d) { d(true); }, 3);
    j->loadAll();
    engine.runFrames(10, 0.02f);
    EXPECT_TRUE(log.contains("TaskManager(ui) add:Assets/Game/res/a"));
    EXPECT_TRUE(log.contains("TaskManager(ui) 加载进度: [0.25]"));
    EXPECT_TRUE(log.contains("TaskManager(ui) 资源加载结束:true，耗时："));
    EXPECT_TRUE(log.contains("TaskManager(ui)开始执行call!"));
}

} // namespace
