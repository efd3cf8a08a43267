// The same seed and fixed clock give the same run, frame for frame.
#include "platform/kestle/Clock.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/Time.h"
#include "tests/support/EngineTest.h"

#include <sstream>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// Writes its position and the clock to a stream, so any difference in random draws, frame times or
// routine timing shows up in the text.
struct Wanderer : Behaviour {
    std::ostringstream* out = nullptr;
    void onFrame() override {
        glm::vec3 d(Random::range(-1.0f, 1.0f), 0, Random::range(-1.0f, 1.0f));
        transform().translate(d * Time::deltaTime());
        if (Random::range(0, 10) == 0) GameObject::create("Spawn" + std::to_string(Time::frameCount()));
        *out << Time::frameCount() << ':' << transform().position().x << ',' << transform().position().z << ';';
    }
    Routine ticker() {
        for (;;) {
            co_await wait(0.25f);
            *out << "t" << Clock::unixSeconds() << ';';
            // Moves the fixed clock by hand, so the logged times follow from the number of ticks
            // alone.
            Clock::advanceSeconds(60);
        }
    }
};

std::string playThrough(Engine& engine, uint64_t seed) {
    std::ostringstream out;
    Random::seed(seed);
    Clock::setFixedUnixSeconds(EngineTest::kFixedUtc);
    auto* w = GameObject::create("W")->addComponent<Wanderer>();
    // The stream is local to this function, so no frame may run on this engine once it returns.
    w->out = &out;
    w->startRoutine(w->ticker());
    engine.runFrames(300);
    out << "objects:" << SceneManager::activeScene()->rootCount();
    return out.str();
}
} // namespace

TEST_F(EngineTest, SameSeedAndFixedClockReplayIdentically) {
    std::string first = playThrough(engine(), 777);
    // The text contains frame numbers and the object count, so the second run needs a fresh engine
    // to match.
    restartEngine();
    std::string second = playThrough(engine(), 777);
    EXPECT_EQ(first, second);
    // Guards against two equal but nearly empty runs.
    EXPECT_GT(first.size(), 1000u);
    restartEngine();
    EXPECT_NE(first, playThrough(engine(), 778)) << "the seed matters";
}
