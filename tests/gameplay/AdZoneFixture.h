// Fixture of the ad-zone and showcase tests: the gameplay configuration plus the ad
// points the zones test and the skins the showcases show, the ad manager created as at
// start-up (video points active, no cooldown between requests), the offer panels
// registered by name with a recorder in place of the real popups, and a hole collider
// on the eat-check layer to enter triggers with.
#pragma once
#include "GameplayFixture.h"

#include "services/adv/AdvUserData.h"

#include "platform/kestle/Collider.h"
#include "platform/kestle/GameObject.h"

#include <any>
#include <string>
#include <vector>

namespace gameplay_test {

class AdZoneFixture : public GameplayFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The panels opened by name, in order, with their contexts.
    struct Opened {
        std::string name;
        std::any context;
    };
    std::vector<Opened> opened;
    size_t openedCount(const std::string& name) const;
    // Registers a recorder for each offer and tip panel name.
    void registerPanels();

    // The player's hole: its eat-check collider and a collider of another object.
    kestle::GameObject* holeObj = nullptr;
    kestle::Collider* holeCheck = nullptr;
    kestle::Collider* stranger = nullptr;

    // Answers an open ad request as the channel would, with code 1 or 0.
    void answerAd(const AdvUserData& request, int code = 1);
    // Pumps the message bus once.
    void pump();
};

} // namespace gameplay_test
