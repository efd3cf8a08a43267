/*
 * Returns worn skin models to their pool and colours a hole's cover from the skin table, keeping
 * no state of its own.
 */
#include "gameplay/hole/SkinModels.h"

#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/Renderer.h"
#include "platform/tween/TransformTweens.h"

#include <string>

namespace skin_models {

void putBack(const std::shared_ptr<kestle::GameObject>& model, int skinId) {
    if (!model) return;
    // Tweens end first, so none goes on moving a model that waits in the pool or has been handed
    // out again.
    tween::kill(model->transform());
    model->setParent(nullptr, false);
    model->setActive(false);
    if (auto key = mgrGame::getSkinObjectPoolKey(skinId)) Pool::Inst().putByKey(*key, model);
}

void tintCover(kestle::GameObject* cover, int skinId) {
    if (!cover) return;
    kestle::Color c = kestle::Color::white();
    if (skinId != 0)
        if (auto row = db::skin_template_db(std::to_string(skinId))) c = {row->r / 255.0f, row->g / 255.0f, row->b / 255.0f, 1.0f};
    if (auto* r = cover->getComponent<kestle::Renderer>())
        if (auto* m = r->material()) m->color = c;
}

} // namespace skin_models
