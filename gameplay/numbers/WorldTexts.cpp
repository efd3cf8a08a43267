/*
 * Supplies money texts and starts them at a world point. Both take functions try the pool first
 * and use the model only when it yields nothing; either way the caller gets a hidden text without
 * a parent, which play then places, shows and sets rising. From then on the text returns to the
 * pool by itself.
 */
#include "gameplay/numbers/WorldTexts.h"

#include "progress/mgrGame.h"

#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/Log.h"

#include <glm/gtc/quaternion.hpp>

namespace world_texts {

namespace {
MoneyAddTextScript* scriptOf(kestle::GameObject* obj) {
    if (!obj) return nullptr;
    auto* s = obj->getComponent<MoneyAddTextScript>();
    // The script is what returns a text to the pool, so a copy without it is destroyed here.
    if (!s) {
        kestle::Log::error("world_texts: the money text model " + obj->name() + " has no MoneyAddTextScript");
        kestle::destroy(obj);
        return nullptr;
    }
    obj->setActive(false);
    obj->setParent(nullptr, true);
    return s;
}

MoneyAddTextScript* pooled() {
    auto obj = Pool::Inst().getByKey<kestle::GameObject>(POOL_KEY_TYPE::moneyAddText);
    return obj ? obj->getComponent<MoneyAddTextScript>() : nullptr;
}
} // namespace

MoneyAddTextScript* takeMoneyAddText(const kestle::GameObject* model) {
    if (auto* s = pooled()) return s;
    return model ? scriptOf(kestle::instantiate(*model, nullptr, false)) : nullptr;
}

MoneyAddTextScript* takeMoneyAddText(const std::shared_ptr<kestle::Template>& model) {
    if (auto* s = pooled()) return s;
    return model ? scriptOf(model->instantiate(nullptr)) : nullptr;
}

void place(kestle::GameObject& obj, const glm::vec3& at) {
    auto& t = obj.transform();
    t.setLocalScale(glm::vec3(mgrGame::getHoleScale()));
    // Without a main camera the text keeps its rotation.
    if (auto* cam = kestle::Camera::main()) t.setRotation(kestle::rotation::look(cam->transform().forward()));
    t.setPosition(at);
    obj.setActive(true);
}

void play(MoneyAddTextScript& text, const glm::vec3& at, const std::string& value, bool powerIcon) {
    place(text.gameObject(), at);
    // Must come before setNum, which shifts the icon past the digits only if it is active.
    if (powerIcon)
        if (auto* power = text.powerObj.get()) power->setActive(true);
    text.setNum(value);
}

std::string countText(int value) { return "+" + std::to_string(value); }

} // namespace world_texts
