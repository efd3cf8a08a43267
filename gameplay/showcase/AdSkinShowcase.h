// The shared part of the skin showcases (AdSkinHolder, AdSkinRandomHolder): a stand
// (`contentObject`) on which the skin's model turns, and an ad badge (`adIconObject`)
// shown while the skin is locked.
//
// At start the model is taken from the object pool under the skin's key, or loaded by
// the address in the skin's row (mgrDownload) and built under the stand; a load that
// arrives after the showcase is gone builds nothing. The model turns one full turn
// every 10 s, for ever. When the hole drives in, an owned skin is equipped and a locked
// one starts the ad "unlock_skin" with the skin id, again at every entry. The badge
// hides as soon as the item bag holds the skin's item. A showcase whose skin has no row
// in skin_template_db, or whose model address is unsafe (SkinModelAddress.h), logs it
// and shows no model; one without a row also does nothing on entry.
//
// When the showcase is removed while its model is still alive (the component alone),
// the model goes back to the pool, deactivated and unparented. Destroying the
// showcase's object destroys the model with it: the engine marks the whole subtree.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"

#include <cstdint>
#include <optional>
#include <string>

class AdSkinShowcase : public kestle::Behaviour, public IEventListener {
public:
    static constexpr const char* AD_UNLOCK_SKIN = "unlock_skin";
    static constexpr float kTurnSeconds = 10.0f;

    kestle::Handle<kestle::GameObject> adIconObject;
    kestle::Handle<kestle::GameObject> contentObject;
    kestle::Handle<kestle::GameObject> skinObject;
    int32_t skinId = 0;

    bool isListenerValid() override { return !isDestroyed(); }

    // Badge active exactly while the skin is locked; stand active exactly while the
    // hole is not wearing it.
    virtual void refreshUsingSkin();
    void onMsgUsingSkinChanged();

    void onBegin() override;
    void onFrame() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;

    // The hole entered: equip, or ask for the unlock ad. False when nothing happened.
    bool onHoleEntered();

protected:
    // Only the two showcases are built (templates name them, not this part).
    AdSkinShowcase() = default;

    // The skin has a row in skin_template_db (logged once per showcase when not).
    bool hasSkinRow();
    void registerUsingSkinChanged();
    // Runs just before the model is shown.
    virtual void beforeShow() {}
    // An unlock ad was asked for; `requestId` is the id mgrAdv gave it.
    virtual void onUnlockRequested(uint64_t /*requestId*/) {}

private:
    void showModel(kestle::GameObject* model);
    void loadModel();
    bool rowReported_ = false;
};
