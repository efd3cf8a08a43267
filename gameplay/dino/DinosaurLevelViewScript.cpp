/*
 * Assigns the view's dinosaurs to roaming areas once the start message arrives. onBegin registers
 * the handler for that message, and the handler walks konglongList in order, gives the dinosaur at
 * each usable entry an area index and sets it moving. An entry whose object or dinosaur component
 * is missing is passed over.
 */
#include "gameplay/dino/DinosaurLevelViewScript.h"

#include "gameplay/dino/DinosaurEatableObjectScript.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(DinosaurLevelViewScript) {
    c.base<LevelViewScript>();
    c.field("areaLeftBottomHolder1", &DinosaurLevelViewScript::areaLeftBottomHolder1);
    c.field("areaLeftBottomHolder2", &DinosaurLevelViewScript::areaLeftBottomHolder2);
    c.field("areaLeftBottomHolder3", &DinosaurLevelViewScript::areaLeftBottomHolder3);
    c.field("areaRightTopHolder1", &DinosaurLevelViewScript::areaRightTopHolder1);
    c.field("areaRightTopHolder2", &DinosaurLevelViewScript::areaRightTopHolder2);
    c.field("areaRightTopHolder3", &DinosaurLevelViewScript::areaRightTopHolder3);
    c.field("konglongList", &DinosaurLevelViewScript::konglongList);
}

namespace {
constexpr const char* MSG_KONG_LONG_MODE_START = "MSG_KONG_LONG_MODE_START";
}

void DinosaurLevelViewScript::onBegin() {
    QKEventDispatcher::RegisterEvent(MSG_KONG_LONG_MODE_START, this, [this](const std::any&) { onMsgKongLongModeStart(); });
}

int DinosaurLevelViewScript::areaIndexOf(int k) {
    // Counting from 1, k = 1, 2, 3, 4 leave remainders 1, 2, 0, 1 and give areas 0, 1, 2, 0;
    // multiples of 3 take the default.
    switch (k % 3) {
    case 1: return 0;
    case 2: return 1;
    default: return 2;
    }
}

void DinosaurLevelViewScript::onMsgKongLongModeStart() {
    int k = 0;
    for (const auto& h : konglongList) {
        ++k; // dinosaurs destroyed since keep their turn in the deal
        auto* obj = h.get();
        auto* dino = obj ? obj->getComponent<DinosaurEatableObjectScript>() : nullptr;
        if (!dino) continue;
        // The area is written before startMove, so it is already in place when the roaming begins.
        dino->posIndex = areaIndexOf(k);
        dino->startMove();
    }
}
