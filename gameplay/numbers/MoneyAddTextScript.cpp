/*
 * Turns an amount into glyph text and plays it as a rising number. play writes the text to the
 * number script, sets the power icon behind it and starts the rise; finish undoes all of this and
 * returns the object to the pool. The icon must be active before play, since an inactive one is
 * not moved.
 */
#include "gameplay/numbers/MoneyAddTextScript.h"

#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/pool/Pool.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

#include <cmath>
#include <cstdio>

KESTLE_COMPONENT(MoneyAddTextScript) {
    c.field("numberScript", &MoneyAddTextScript::numberScript);
    c.field("powerObj", &MoneyAddTextScript::powerObj);
}

// 12.345 gives 1234 hundredths, then "12.34"; 5 gives "5.00", cut to "5".
std::string MoneyAddTextScript::formatMantissa(float pirce) {
    // Floored in float arithmetic, as the mantissa is a 32-bit float: 0.29f x 100 is 29.
    const float hundredths = std::floor(pirce * 100.0f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(hundredths) / 100.0);
    std::string s = buf;
    // Zeros are cut only when there is a point, which stops the loop: "10.00" becomes "10." and
    // then "10".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // Negative zero is printed as "-0.00" and arrives here as "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string MoneyAddTextScript::formatMoneyText(const ItemMoney& money) {
    std::string s = "+" + formatMantissa(money.pirce) + money.unit;
    for (char& ch : s)
        if (ch == '.') ch = '_';
    return s;
}

void MoneyAddTextScript::setNum(const std::string& numValue) { play(numValue, false); }
void MoneyAddTextScript::setNum2(const std::string& numValue) { play(numValue, true); }

void MoneyAddTextScript::play(const std::string& numValue, bool gentle) {
    auto* number = numberScript.get();
    if (!number) {
        kestle::Log::error("MoneyAddTextScript: no numberScript on " + name());
        finish();
        return;
    }
    number->numberValue = numValue;
    if (auto* power = powerObj.get(); power && power->activeSelf()) {
        const float n = static_cast<float>(numValue.size());
        const float w = number->numberWidth, g = number->xGap;
        auto p = power->transform().localPosition();
        // From zero, this puts the icon's centre half a digit and half a gap past the row's right
        // edge: with w 0.23, g 0.02 and 4 characters, 0.49 + 0.115 + 0.01 = 0.615.
        p.x += w * (n + 1) / 2 + g * n / 2;
        power->transform().setLocalPosition(p);
    }
    auto& t = number->transform();
    tween::TweenPtr rise = gentle ? tween::TweenPtr(tween::blendableMoveBy(t, {0, 1, 0}, 0.5f))
                                  : tween::TweenPtr(tween::move(t, {0, 3, 0}, 0.5f)->setRelative());
    kestle::Handle<MoneyAddTextScript> self(this);
    rise->onComplete([self] {
        if (auto* s = self.get()) s->finish();
    });
}

void MoneyAddTextScript::finish() {
    if (auto* number = numberScript.get()) {
        number->transform().setLocalPosition({0, 0, 0});
        number->resetNumber();
    }
    if (auto* power = powerObj.get(); power && power->activeSelf()) {
        // play adds to the icon's position, so it must return to zero or the shifts would pile up.
        power->transform().setLocalPosition({0, 0, 0});
        power->setActive(false);
    }
    auto& obj = gameObject();
    obj.setParent(nullptr, true);
    obj.setActive(false);
    Pool::Inst().putByKey(POOL_KEY_TYPE::moneyAddText,
                          std::static_pointer_cast<kestle::GameObject>(obj.shared_from_this()));
}
