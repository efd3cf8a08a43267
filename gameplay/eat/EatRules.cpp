/*
 * Holds the decisions about a swallowable object as small functions that move nothing themselves.
 * The level test compares the hole's level with the level the object needs, the pull functions
 * give a strength and a direction to multiply, and the stop tests sort a falling object into
 * swallowed, resting or still undecided.
 */
#include "gameplay/eat/EatRules.h"

#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "platform/kestle/Log.h"

#include <string>

namespace eat {

int tornadoNeedLevel(int tornadoLevel, int iEatType) {
    // With tornadoLevel 0, eat types 1, 2 and 3 need levels 0, 3 and 6; a tornadoLevel of 5 needs
    // 5 whatever the type.
    return tornadoLevel != 0 ? tornadoLevel : iEatType * 3 - 3;
}

int tornadoHaveLevel() {
    // Without a bag (not started yet) no buff can be active.
    const bool buff = mItem::Inst && mItem::Inst->getItemAmount(kHoleScaleBuffItem, true) == 0;
    return mgrGame::getHoleRealScaleLevel() + (buff ? 1 : 0);
}

bool passesLevelTest(int tornadoLevel, int iEatType) {
    return tornadoHaveLevel() >= tornadoNeedLevel(tornadoLevel, iEatType);
}

float pullForce(bool magnetOn, int mode, int iEatType) {
    // In mode 22 the magnet removes the pull even from type 1, which gets 15 without it.
    if (magnetOn) return mode == 22 ? 0.0f : 120.0f;
    return iEatType == 1 ? 15.0f : 0.0f;
}

glm::vec3 pullDirection(const glm::vec3& object, const glm::vec3& hole) {
    // For an object at the origin and a hole at (3, 0.5, 4), d is (3, 0, 4) with length 5, giving
    // (0.6, 0, 0.8).
    const glm::vec3 d = hole - glm::vec3(0, 0.5f, 0) - object;
    const float len = glm::length(d);
    return len > 0.00001f ? d / len : glm::vec3(0.0f);
}

namespace {
// Compares the squared length, so a speed below 0.00001 counts as zero.
bool stopped(const glm::vec3& v) { return glm::dot(v, v) < 1e-10f; }
} // namespace

StopResult stopTest(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& hole) {
    // Height comes first, so an object lying still below the limit is swallowed and not put to
    // rest.
    if (position.y < kSwallowHeight) return StopResult::Swallowed;
    const glm::vec3 d = position - hole;
    // 25 is the squared distance of 5. The distance counts only from height 0 up: an object still
    // moving at height -1 is tested again however far away it is.
    if (stopped(velocity) || (position.y >= 0 && glm::dot(d, d) > 25.0f)) return StopResult::Rest;
    return StopResult::Again;
}

StopResult letterStopTest(const glm::vec3& position, const glm::vec3& velocity) {
    // The order is the reverse of stopTest: a letter lying still at height -4 rests here.
    if (stopped(velocity)) return StopResult::Rest;
    if (position.y < kSwallowHeight) return StopResult::Swallowed;
    return StopResult::Again;
}

float positiveOr(float value, float fallback, std::string_view what) {
    // A NaN fails this comparison as well and ends in the fallback.
    if (value > 0) return value;
    kestle::Log::warning(std::string(what) + " is " + std::to_string(value) + ", not above 0: using " +
                         std::to_string(fallback));
    return fallback;
}

int positiveOr(int value, int fallback, std::string_view what) {
    if (value > 0) return value;
    kestle::Log::warning(std::string(what) + " is " + std::to_string(value) + ", not above 0: using " +
                         std::to_string(fallback));
    return fallback;
}

} // namespace eat
