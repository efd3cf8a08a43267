// A showcase of the skin set on its template (`skinId`). See AdSkinShowcase.h for the
// stand, the model and the entry.
//
// Its unlock ad is told apart from other "unlock_skin" requests by the request id
// mgrAdv gave it, not by the point and skin alone: a skin shop or offer asking for the
// same skin does not make this showcase act, and a success repeated for the same
// request acts once. On its own success the skin is unlocked and equipped unless that
// is already done: the main game panel's ad handler, registered earlier, applies the
// same reward from the ad's parameter, and the reward is not applied twice.
#pragma once
#include "gameplay/showcase/AdSkinShowcase.h"

#include "services/adv/AdvUserData.h"

#include <cstdint>
#include <vector>

class AdSkinHolder : public AdSkinShowcase {
public:
    void onCreated() override;
    // "ADV_SHOW_SUC": acts on the success of a request this showcase made.
    void onMsgAdvShow(const AdvUserData& e);

    // Unlock requests this showcase sent and has not seen succeed (tests, diagnostics).
    const std::vector<uint64_t>& openRequests() const { return openRequests_; }

protected:
    void onUnlockRequested(uint64_t requestId) override { openRequests_.push_back(requestId); }

private:
    std::vector<uint64_t> openRequests_;
};
