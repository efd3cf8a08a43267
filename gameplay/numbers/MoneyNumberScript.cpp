#include "gameplay/numbers/MoneyNumberScript.h"

#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(MoneyNumberScript) {
    c.field("moneyBgObject", &MoneyNumberScript::moneyBgObject);
    c.field("numberScript", &MoneyNumberScript::numberScript);
}

void MoneyNumberScript::showBackground(int bgType) {
    if (auto* bg = moneyBgObject.get())
        for (int i = 0; i < bg->childCount(); ++i) bg->child(i)->setActive(i == bgType);
}

void MoneyNumberScript::setMoney2(const std::string& numValue, int bgType) {
    showBackground(bgType);
    if (auto* number = numberScript.get()) number->numberValue = numValue;
    auto& t = transform();
    kestle::Handle<MoneyNumberScript> self(this);
    auto shrink = tween::sequence();
    shrink->appendInterval(0.4f)->append(tween::scale(t, glm::vec3(0.0f), 0.2f));
    tween::blendableMoveBy(t, {0, 1.2f, 0}, 0.6f)->onComplete([self, shrink] {
        // The shrink ends with the rise; stop it so it cannot write scale 0 after the reset.
        shrink->kill();
        auto* s = self.get();
        if (!s) return;
        auto& obj = s->gameObject();
        obj.transform().setLocalPosition({0, 0, 0});
        obj.transform().setLocalScale({1, 1, 1});
        if (auto* number = s->numberScript.get()) number->resetNumber();
        obj.setParent(nullptr, true);
        obj.setActive(false);
        Pool::Inst().putByKey(POOL_KEY_TYPE::moneyNumberText,
                              std::static_pointer_cast<kestle::GameObject>(obj.shared_from_this()));
    });
}

void MoneyNumberScript::setMoney(int carLevel, int value) {
    showBackground(carLevel);
    if (auto* number = numberScript.get()) number->numberValue = std::to_string(value);
}

void MoneyNumberScript::changeNumberOrderLayer(int order) {
    if (auto* bg = moneyBgObject.get())
        for (int i = 0; i < bg->childCount(); ++i) setGlyphOrder(*bg->child(i), order);
    if (auto* number = numberScript.get()) number->changeNumberOrderLayer(order + 100);
}
