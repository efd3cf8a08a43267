// A showcase that offers a random locked skin, when db::cop_db::b_stage_recommand_free_skin
// is 1: at creation it picks one of the skins of skin_template_db (table order) that
// are locked, uniformly, and reports the offer ("unlock_skin" shown). With the switch
// off or every skin unlocked it deactivates itself at start and never reacts. It tints
// `holeCoverObject`'s material in the skin's colour (white while no skin is picked).
//
// It listens to no ad result: the unlock after a successful ad is applied by the main
// game panel's handler for "unlock_skin", from the ad's parameter.
#pragma once
#include "gameplay/showcase/AdSkinShowcase.h"

class AdSkinRandomHolder : public AdSkinShowcase {
public:
    kestle::Handle<kestle::GameObject> holeCoverObject;

    void onCreated() override;
    void onBegin() override;
    void refreshUsingSkin() override;
    void adaptHoleColorWithSkin();

protected:
    void beforeShow() override { adaptHoleColorWithSkin(); }
};
