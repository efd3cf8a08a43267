// The upgrade machine of a stage view. Its two parts (uObj, pObj; either may be
// absent) bob gently for the machine's life, and its trigger tells the rest of the game
// when the player's hole drives in or out: "MSG_ENTER_UPGRADE_MACHINE" /
// "MSG_EXIT_UPGRADE_MACHINE" at the next pump, no payload. The stage controller marks
// the hole as standing at the machine, and the main game panel shows its upgrade bar
// while it does. Only a collider whose own object carries playerHoleRealScript counts
// (the hole's child checks do not).
//
// The parts' offsets are local moves in their parent's frame, so the parts rest at
// scale 1 under a parent scaled as the machine's template is (Assets/Game/res/
// UpgradeArea.prefab, written by tools/stageview/make_stage.py).
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

class UpgradeMachineScript : public kestle::Behaviour {
public:
    static constexpr float kBobSeconds = 0.8f;
    static constexpr float kSecondPartDelay = 1.0666667f;
    static inline const glm::vec3 kUOffset{0.0015f, 0.004f, 0.0f};
    static inline const glm::vec3 kPOffset{-0.00035f, 0.004f, 0.0f};

    kestle::Handle<kestle::GameObject> uObj, pObj;
    // The endless bobbing loops; none once the machine is gone.
    std::optional<std::vector<tween::SequencePtr>> listTmpSeq = std::vector<tween::SequencePtr>{};

    void onBegin() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

private:
    // Rises by `offset` after `delay`, then starts the part's loop.
    void startPart(kestle::GameObject& part, glm::vec3 offset, float delay);
    void startLoop(kestle::GameObject& part, glm::vec3 offset);
};
