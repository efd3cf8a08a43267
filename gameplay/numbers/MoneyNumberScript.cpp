/*
 * Writes a value to a number on a sign, picks one of the sign's backgrounds and, for setMoney2,
 * floats the sign away. The float is two tweens started together, a rise and a delayed shrink; the
 * rise's completion resets the sign and pools it. Both tweens stay with the component, so a sign
 * taken from the pool again can restart them.
 */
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
    // An index outside the children hides every background.
    if (auto* bg = moneyBgObject.get())
        for (int i = 0; i < bg->childCount(); ++i) bg->child(i)->setActive(i == bgType);
}

void MoneyNumberScript::setMoney2(const std::string& numValue, int bgType) {
    showBackground(bgType);
    if (auto* number = numberScript.get()) number->numberValue = numValue;
    float2();
}

// Rises 1.2 in 0.6 s (adding its share to whatever else moves the sign) while it shrinks
// to nothing from 0.4 s on, then goes back to the pool at rest.
void MoneyNumberScript::float2() {
    auto& t = transform();
    const bool reusable = rise_ && rise_->isComplete() && !rise_->isKilled() && shrink_ && shrink_->isComplete() &&
                          !shrink_->isKilled();
    if (reusable) {
        // The rise moves the sign by the change in share; with the last float's 1 left here, the
        // first step would drop it by about 1.2.
        riseShare_ = 0;
        // The scale may differ at each showing, so the shrink starts from the present one.
        shrinkScale_->setFrom(t.localScale());
        shrink_->restart();
        rise_->restart();
        return;
    }
    kestle::Handle<MoneyNumberScript> self(this);
    riseShare_ = 0;
    shrinkScale_ = tween::scale(t, glm::vec3(0.0f), 0.2f);
    auto shrink = tween::sequence();
    // 0.4 s of waiting and 0.2 s of shrinking match the rise's 0.6 s. Auto-kill is off to keep the
    // finished tween for the reuse check above.
    shrink->appendInterval(0.4f)->append(shrinkScale_)->setAutoKill(false);
    shrink_ = shrink;
    auto* p = &t;
    const glm::vec3 by{0, 1.2f, 0};
    rise_ = tween::to<float>([self] { return self ? self.get()->riseShare_ : 0.0f; },
                             [self, p, by](const float& k) {
                                 auto* s = self.get();
                                 if (!s) return;
                                 // A step from share 0.25 to 0.5 adds 1.2 * 0.25 = 0.3, whatever
                                 // else moved the sign in between.
                                 p->setPosition(p->position() + by * (k - s->riseShare_));
                                 s->riseShare_ = k;
                             },
                             1.0f, 0.6f)
                ->setFrom(0.0f);
    rise_->setTarget(kestle::Handle<kestle::Object>(&t));
    rise_->setAutoKill(false);
    rise_->onComplete([self, shrink] {
        // The shrink ends with the rise; end it now so it cannot write scale 0 after the reset.
        if (!shrink->isComplete()) shrink->complete();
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

// Nothing here hides the sign or returns it to the pool; that is left to the caller.
void MoneyNumberScript::setMoney(int carLevel, int value) {
    showBackground(carLevel);
    if (auto* number = numberScript.get()) number->numberValue = std::to_string(value);
}

void MoneyNumberScript::changeNumberOrderLayer(int order) {
    if (auto* bg = moneyBgObject.get())
        for (int i = 0; i < bg->childCount(); ++i) setGlyphOrder(*bg->child(i), order);
    if (auto* number = numberScript.get()) number->changeNumberOrderLayer(order + 100);
}
