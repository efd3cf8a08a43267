/*
 * Chooses a random locked skin in onCreated and leaves the stand, model and entry handling to the
 * base class. skinId carries the choice: 0 means nothing was picked, and onBegin and
 * refreshUsingSkin both stop on it. The cover is tinted through beforeShow, just before the base
 * class shows the model.
 */
#include "gameplay/showcase/AdSkinRandomHolder.h"

#include "services/adv/mgrAdv.h"
#include "progress/mgrGame.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Material.h"

#include <charconv>
#include <vector>

KESTLE_COMPONENT(AdSkinRandomHolder) {
    c.base<AdSkinShowcase>();
    c.field("holeCoverObject", &AdSkinRandomHolder::holeCoverObject);
}

namespace {

// A row id as a skin id: whole decimal text above 0, else 0.
int32_t skinIdOf(const std::string& text) {
    int32_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The end check refuses trailing text: "12" gives 12, "12a" stops at the a and gives 0, and a
    // number too large for 32 bits gives 0 through ec.
    if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return 0;
    return id;
}

} // namespace

void AdSkinRandomHolder::onCreated() {
    if (db::cop_db::b_stage_recommand_free_skin != 1) return;
    std::vector<int32_t> locked;
    for (const auto& [key, row] : db::skin_template_db_map()) {
        const int32_t id = skinIdOf(row->id);
        if (id == 0) {
            kestle::Log::warning("AdSkinRandomHolder: skin_template_db row \"" + key + "\" has no usable id, skipped");
            continue;
        }
        if (!mgrGame::isUnlockedSkinId(id)) locked.push_back(id);
    }
    if (locked.empty()) return;
    mgrAdv::statisVideoShow(AD_UNLOCK_SKIN);
    // Has to be set before refreshUsingSkin, which returns at once while skinId is 0.
    skinId = Tools::randomFromArr(locked, false);
    refreshUsingSkin();
    registerUsingSkinChanged();
}

void AdSkinRandomHolder::onBegin() {
    if (skinId == 0) {
        gameObject().setActive(false);
        return;
    }
    AdSkinShowcase::onBegin();
}

void AdSkinRandomHolder::refreshUsingSkin() {
    if (skinId == 0) return;
    AdSkinShowcase::refreshUsingSkin();
}

void AdSkinRandomHolder::adaptHoleColorWithSkin() {
    auto* cover = holeCoverObject.get();
    if (!cover) return;
    auto* renderer = cover->getComponent<kestle::MeshRenderer>();
    kestle::Material* material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    kestle::Color colour = kestle::Color::white();
    if (skinId != 0) {
        // Channels are divided by 255, so 51, 102, 255 becomes 0.2, 0.4, 1. A skin without a row
        // keeps white.
        if (auto row = db::skin_template_db(std::to_string(skinId)))
            colour = kestle::Color(row->r / 255.0f, row->g / 255.0f, row->b / 255.0f, 1.0f);
    }
    material->color = colour;
}
