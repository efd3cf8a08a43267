// The small-man view played on the base stage: after its load the hole stands on a
// start point and 185 men are spawned; a swallowed man is replaced ahead of the hole at
// once, so the count holds; the swallowed one stays (inactive) while the hole's load
// holds him, and once the load lets him go he is pooled and placed again as the next man
// of his level.
#include "modes/smallman/SmallManLevelView2801Script.h"

#include "tests/modes/ModeViewFixture.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"

namespace {

class SmallManView : public modes_test::ModeViewFixture {
protected:
    void SetUp() override {
        StageViewsFixture::SetUp();
        useMode(18, R"("1901": {"id": "1901", "mode": 18, "currModeStageRealId": "1", "openYear": 2020,
                    "openMonth": 1, "openDay": 1, "prefabName": "XiaoRen_stage1"})",
                R"("small_man_db": {"1": {"id": "1", "speed": 1.3, "exp": 2, "score": 10, "weight": 50},
                    "2": {"id": "2", "speed": 1.6, "exp": 4, "score": 20, "weight": 40},
                    "5": {"id": "5", "speed": 2.5, "exp": 10, "score": 50, "weight": 10}})");
    }
    SmallManLevelView2801Script* view() const {
        return viewObj() ? viewObj()->getComponent<SmallManLevelView2801Script>() : nullptr;
    }
};

TEST_F(SmallManView, TheFieldKeepsItsMenAndASwallowedManOutlivesTheHolesHoldOnHim) {
    startStage();
    frames(20); // the 0.2 s spawn delay
    auto* v = view();
    ASSERT_TRUE(v) << viewName();
    EXPECT_EQ(v->liveManCount(), 185);
    const glm::vec3 hole = v->holePosition();
    bool onStartPoint = false;
    for (const auto& p : v->holeBornHolderList)
        onStartPoint |= p.get() && glm::distance(p.get()->transform().position(), hole) < 0.01f;
    EXPECT_TRUE(onStartPoint);

    // A field man is swallowed: the hole takes him into its load, the view replaces him.
    WalkerScript* man = v->smallManList[70].get();
    ASSERT_TRUE(man);
    kestle::Handle<WalkerScript> swallowed(man);
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(man));
    frames(1);
    EXPECT_EQ(v->liveManCount(), 185);
    WalkerScript* fresh = v->smallManList.back().get();
    ASSERT_TRUE(fresh);
    EXPECT_GE(fresh->transform().position().z, std::min(hole.z + 15, float(v->fieldArea().maxZ)));
    EXPECT_EQ(fresh->level, swallowed.get() ? swallowed.get()->level : -1);
    auto* real = stage->holeReal();
    ASSERT_TRUE(real);
    const bool held = std::any_of(real->eatedObjectList.begin(), real->eatedObjectList.end(),
                                  [&](const auto& h) { return h.get() == man; });
    ASSERT_TRUE(held);
    ASSERT_TRUE(swallowed.get()) << "destroyed while the hole's load holds him";
    EXPECT_FALSE(swallowed.get()->gameObject().activeSelf());

    // While the load holds him no spawn of his level takes him back.
    const int level = swallowed.get()->level;
    WalkerScript* other = v->initSmallMan(level, glm::vec3(1, 0, 1), false, false);
    ASSERT_TRUE(other);
    EXPECT_NE(other, man);

    // Once the load lets him go (taken out of the hole, not cleared with it) he waits in
    // the pool of his level, and the next man of that level is he: here the replacement
    // of the next man of his level swallowed, walking on the field again.
    std::erase_if(real->eatedObjectList, [&](const auto& h) { return h.get() == man; });
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(other));
    frames(1);
    EXPECT_NE(v->smallManList.back().get(), man) << "still in the hole's other list";
    std::erase_if(real->fishBossEateObject, [&](const auto& h) { return h.get() == man; });
    other = v->smallManList.back().get();
    ASSERT_TRUE(other);
    ASSERT_EQ(other->level, level);
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(other));
    frames(1);
    ASSERT_TRUE(swallowed.get()) << "pooled, not destroyed";
    EXPECT_EQ(v->smallManList.back().get(), man);
    EXPECT_EQ(v->liveManCount(), 186);
    EXPECT_TRUE(man->gameObject().activeInHierarchy());
    EXPECT_FALSE(man->bEated || man->bHiting || man->bCheckStop);
    EXPECT_GE(man->transform().position().z, std::min(v->holePosition().z + 15, float(v->fieldArea().maxZ)));
    EXPECT_EQ(std::count_if(v->smallManList.begin(), v->smallManList.end(),
                            [&](const auto& h) { return h.get() == man; }), 1);

    // What the hole clears with its load, it destroys itself.
    kestle::Handle<WalkerScript> cleared(v->smallManList[20].get());
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(cleared.get()));
    frames(1);
    real->cleanEatedObjecgtList();
    frames(1);
    EXPECT_FALSE(cleared.get());
    EXPECT_EQ(v->liveManCount(), 186);

    // Something else swallowed spawns nothing.
    const size_t before = v->smallManList.size();
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", std::string("not a man"));
    frames(1);
    EXPECT_EQ(v->smallManList.size(), before);

    // A view that ends leaves no entry of its men in the pool.
    kestle::destroy(&v->gameObject());
    frames(1);
    EXPECT_EQ(Pool::Inst().countByKey(SmallManLevelView2801Script::poolKey(level)), 0u);

}

// The clock of one play: it counts while started, stops for the ads and the mode list,
// resumes on the answer or the next joystick touch, and a revive gives 30 s more.
TEST_F(SmallManView, TheClockPausesResumesAndARevivesAddsThirtySeconds) {
    startStage();
    frames(20);
    auto* v = view();
    ASSERT_TRUE(v);
    progress_test::MessageLog clock({"MSG_REFRSH_SMALL_MAN_LEFT_TIME", "MSG_SMALL_MAN_NON_LEFT_TIME"});
    auto walking = [v] {
        int n = 0;
        for (const auto& h : v->smallManList)
            if (auto* m = h.get(); m && m->moveSeq && m->moveSeq->isPlaying()) ++n;
        return n;
    };
    auto second = [this] { frames(60); };

    QKEventDispatcher::DispatchEvent("MSG_SMALL_MAN_MODE_START");
    frames(1);
    EXPECT_TRUE(v->bStarted);
    EXPECT_EQ(walking(), 180) << "all but the court men";
    frames(65); // just past the first second
    ASSERT_EQ(clock.payloads.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(clock.payloads[0]), "01:09");
    const int gone = v->goneTimeCount;

    // An ad pauses the clock and the walks; its answer resumes both.
    QKEventDispatcher::DispatchEvent("MSG_SMALL_MAN_PAUSE_LEFT_TIME");
    for (int i = 0; i < 3; ++i) second();
    EXPECT_EQ(v->goneTimeCount, gone);
    EXPECT_EQ(walking(), 0);
    QKEventDispatcher::DispatchEvent("MSG_SMALL_MAN_RESUME_LEFT_TIME");
    second();
    second();
    EXPECT_GE(v->goneTimeCount, gone + 1);
    EXPECT_EQ(walking(), 180);

    // The mode list stops the clock; the next touch resumes it where it stood.
    QKEventDispatcher::DispatchEvent("MSG_MODE_CHOOSE_UI_SHOWING");
    frames(1);
    EXPECT_FALSE(v->bStarted);
    const int listed = v->goneTimeCount;
    for (int i = 0; i < 3; ++i) second();
    EXPECT_EQ(v->goneTimeCount, listed);
    QKEventDispatcher::DispatchEvent("MSG_JOY_STICKER_BEGIN");
    frames(1);
    EXPECT_TRUE(v->bStarted);
    second();
    second();
    EXPECT_GE(v->goneTimeCount, listed + 1);

    // Revives: 30 s back, never below the full length; the court men walk too.
    const std::pair<int, int> revives[] = {{70, 40}, {12, 0}};
    for (auto [before, after] : revives) {
        v->goneTimeCount = before;
        QKEventDispatcher::DispatchEvent("MSG_SMALL_MAN_GAME_REVIVE");
        QKEventDispatcher::Update(); // no tick in between
        EXPECT_EQ(v->goneTimeCount, after) << before;
    }
    EXPECT_EQ(walking(), 185);

    // The last second posts the time-out instead of a time.
    v->goneTimeCount = v->maxTimeCount - 1;
    const size_t outs = clock.count("MSG_SMALL_MAN_NON_LEFT_TIME");
    second();
    second();
    EXPECT_GT(clock.count("MSG_SMALL_MAN_NON_LEFT_TIME"), outs);
}

} // namespace
