// Floating numbers: the glyph row's layout and redraw rule, the world money text's form,
// the rising text's power icon and its return to the pool, and the money sign's order.
#include "gameplay/numbers/CustomNumberScript.h"
#include "gameplay/numbers/MoneyAddTextScript.h"
#include "gameplay/numbers/MoneyNumberScript.h"

#include "framework/pool/Pool.h"
#include "platform/kestle/Template.h"
#include "progress/mgrGameMoney.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Renderer.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/tween/Ease.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using hole::test::EngineTest;
using kestle::GameObject;

const bool kNumbersStateReset = (hole::test::registerStateReset([] { Pool::reset(); }), true);

// A number object with sprite glyphs for the digits, "+", "_", "K" and "M".
CustomNumberScript* makeNumber(GameObject* parent = nullptr) {
    auto* obj = GameObject::create("Number", parent);
    auto* origin = GameObject::create("originNumber", obj);
    for (char ch : std::string("0123456789+_KM")) {
        auto* g = GameObject::create(std::string(1, ch), origin);
        g->addComponent<kestle::SpriteRenderer>()->sprite = std::string("Assets/Game/res/number/") + ch;
        g->setActive(false);
    }
    GameObject::create("showNumber", obj);
    return obj->addComponent<CustomNumberScript>();
}

std::vector<GameObject*> shown(CustomNumberScript& n) {
    std::vector<GameObject*> out;
    for (auto& c : n.gameObject().findChild("showNumber")->children())
        if (!c->isDestroyed()) out.push_back(c.get());
    return out;
}

TEST_F(EngineTest, NumberRowIsCentredAndRedrawnOnlyOnChange) {
    auto* n = makeNumber();
    n->numberColor = kestle::Color(1, 0, 0, 1);
    n->numberValue = "+12_34K";
    step();
    auto row = shown(*n);
    ASSERT_EQ(row.size(), 7u);
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_NEAR(row[i]->transform().localPosition().x, -0.75f + 0.25f * float(i), 1e-5f) << i;
        EXPECT_TRUE(row[i]->activeSelf());
        EXPECT_EQ(row[i]->getComponent<kestle::SpriteRenderer>()->color, kestle::Color(1, 0, 0, 1));
    }
    EXPECT_EQ(row[0]->name(), "+");
    EXPECT_EQ(row[3]->name(), "_");
    EXPECT_EQ(row[6]->name(), "K");
    // The same text again: the very same glyph objects stay.
    n->numberValue = "+12_34K";
    step();
    EXPECT_EQ(shown(*n), row);
    // After a reset, writing "0" draws nothing; a new value draws again.
    n->resetNumber();
    EXPECT_TRUE(shown(*n).empty());
    n->numberValue = "0";
    step();
    EXPECT_TRUE(shown(*n).empty());
    n->fontScale = 2;
    n->numberValue = "5";
    step();
    ASSERT_EQ(shown(*n).size(), 1u);
    EXPECT_FLOAT_EQ(shown(*n)[0]->transform().localPosition().x, 0.0f);
    EXPECT_EQ(n->gameObject().findChild("showNumber")->transform().localScale(), glm::vec3(2));
}

// A number that changes often (a target's hit points, a money sign) takes the copies of
// its earlier rows again: a redraw reuses them in the new places and colours, and makes
// new copies only for characters it has none of.
TEST_F(EngineTest, RedrawsReuseTheGlyphCopiesOfEarlierRows) {
    auto* n = makeNumber();
    n->numberValue = "112";
    step();
    const auto first = shown(*n);
    ASSERT_EQ(first.size(), 3u);
    n->numberColor = kestle::Color(0, 1, 0, 1);
    n->changeNumberOrderLayer(40);
    n->numberValue = "21";
    step();
    const auto row = shown(*n);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0]->name(), "2");
    EXPECT_EQ(row[1]->name(), "1");
    for (size_t i = 0; i < row.size(); ++i) {
        EXPECT_NE(std::find(first.begin(), first.end(), row[i]), first.end()) << "a copy of the first row: " << i;
        EXPECT_NEAR(row[i]->transform().localPosition().x, -0.125f + 0.25f * float(i), 1e-5f) << i;
        EXPECT_TRUE(row[i]->activeInHierarchy());
        EXPECT_EQ(row[i]->getComponent<kestle::SpriteRenderer>()->color, kestle::Color(0, 1, 0, 1));
        EXPECT_EQ(row[i]->getComponent<kestle::Renderer>()->sortingOrder, 40);
    }
    // The spare "1" is not drawn; a new character gets a new copy.
    n->numberValue = "1+";
    step();
    ASSERT_EQ(shown(*n).size(), 2u);
    EXPECT_EQ(shown(*n)[1]->name(), "+");
    EXPECT_EQ(n->shownGlyphCount(), 2);
}

TEST_F(EngineTest, NumberWithoutGlyphSetDrawsNothing) {
    auto* obj = GameObject::create("Bare");
    GameObject::create("showNumber", obj);
    auto* n = obj->addComponent<CustomNumberScript>();
    n->numberValue = "42";
    step();
    EXPECT_EQ(n->shownGlyphCount(), 0);
}

// The shipped floating texts, the hole's own and the base stages' copies, hold a glyph
// for every character a money text can write: digits, "+", "_" and each unit's letters.
TEST_F(EngineTest, ShippedMoneyTextsHoldAGlyphForEveryMoneyUnit) {
    std::string needed = "0123456789+_";
    for (const auto& unit : mgrGameMoney::moneyUnitListRef()) needed += unit;
    for (const char* address : {"Assets/Game/res/moneyAddText.prefab", "Assets/Game/res/stage/stage01.json",
                                "Assets/Game/res/stage/stage02.json"}) {
        SCOPED_TRACE(address);
        std::string error;
        auto t = kestle::Template::load(address, &error);
        ASSERT_TRUE(t) << error;
        GameObject* root = t->instantiate();
        GameObject* text = root->name() == "moneyAddText" ? root : root->findChild("moneyAddText");
        ASSERT_TRUE(text);
        auto* script = text->getComponent<MoneyAddTextScript>();
        ASSERT_TRUE(script && script->numberScript);
        CustomNumberScript& number = *script->numberScript;
        const GameObject* origin = number.gameObject().findChild("originNumber");
        ASSERT_TRUE(origin);
        std::string missing;
        for (char ch : needed)
            if (!origin->findChild(std::string(1, ch)) && missing.find(ch) == std::string::npos) missing += ch;
        EXPECT_EQ(missing, "");
        // Drawn as a player sees it: a unit past "T" takes its glyph.
        text->setActive(true);
        number.numberValue = MoneyAddTextScript::formatMoneyText(ItemMoney{1.5f, "E"});
        step();
        EXPECT_EQ(number.shownGlyphCount(), 5); // +1_5E
        EXPECT_FALSE(log().contains("no glyph"));
        kestle::destroy(root);
    }
}

struct MoneyTextCase {
    float pirce;
    const char* unit;
    const char* text;
};

class MoneyText : public ::testing::TestWithParam<MoneyTextCase> {};

TEST_P(MoneyText, PlusFlooredMantissaUnitAndUnderscorePoint) {
    const auto& c = GetParam();
    EXPECT_EQ(MoneyAddTextScript::formatMoneyText(ItemMoney{c.pirce, c.unit}), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyText,
                         ::testing::Values(MoneyTextCase{12.345f, "K", "+12_34K"},  // floored, not rounded
                                           MoneyTextCase{12.349f, "K", "+12_34K"},
                                           MoneyTextCase{5.0f, "M", "+5M"},         // shortest form
                                           MoneyTextCase{1.5f, "", "+1_5"},
                                           MoneyTextCase{0.29f, "", "+0_29"},       // float floor keeps 29
                                           MoneyTextCase{999.999f, "AB", "+999_99AB"},
                                           MoneyTextCase{0.0f, "", "+0"},
                                           MoneyTextCase{7.1f, "K", "+7_1K"}));

// A rising text as the callers place it: under some parent, shown, with a power icon.
struct RisingText {
    MoneyAddTextScript* script;
    CustomNumberScript* number;
    GameObject* power;
};

RisingText makeRisingText(GameObject* parent) {
    auto* obj = GameObject::create("moneyAddText", parent);
    auto* number = makeNumber(obj);
    auto* power = GameObject::create("power", obj);
    auto* s = obj->addComponent<MoneyAddTextScript>();
    s->numberScript = kestle::Handle<CustomNumberScript>(number);
    s->powerObj = kestle::Handle<GameObject>(power);
    return {s, number, power};
}

TEST_F(EngineTest, RisingTextPlacesPowerIconAfterNumberAndReturnsToPool) {
    auto* holder = GameObject::create("Holder");
    holder->transform().setPosition({0, 2, 0});
    auto t = makeRisingText(holder);
    t.script->setNum("+12_34K");
    // n = 7: 0.23 x 8 / 2 + 0.02 x 7 / 2 = 0.99, just past the last glyph at 0.75.
    EXPECT_NEAR(t.power->transform().localPosition().x, 0.99f, 1e-5f);
    runFrames(15); // 0.25 s: on its way up from 2 to 5
    EXPECT_GT(t.number->transform().position().y, 3.0f);
    EXPECT_LT(t.number->transform().position().y, 5.0f);
    EXPECT_EQ(t.number->shownGlyphCount(), 7);
    EXPECT_EQ(Pool::Inst().countByKey("moneyAddText"), 0u);
    runFrames(20);
    auto& obj = t.script->gameObject();
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(obj.parent(), nullptr);
    EXPECT_FALSE(t.power->activeSelf());
    EXPECT_EQ(t.power->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(t.number->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(t.number->numberValue, "0");
    EXPECT_EQ(t.number->shownGlyphCount(), 0);
    auto back = Pool::Inst().getByKey<GameObject>("moneyAddText");
    EXPECT_EQ(back.get(), &obj);
}

TEST_F(EngineTest, RisingTextWithHiddenIconLeavesIt) {
    auto t = makeRisingText(nullptr);
    t.power->setActive(false);
    t.script->setNum2("+3");
    EXPECT_EQ(t.power->transform().localPosition(), glm::vec3(0.0f));
    runFrames(31);
    EXPECT_NEAR(t.number->transform().localPosition().y, 0.0f, 1e-5f);
    EXPECT_EQ(Pool::Inst().countByKey("moneyAddText"), 1u);
}

TEST_F(EngineTest, MoneySignSortsDigitsAboveBackgroundsAndReturnsToPool) {
    auto* sign = GameObject::create("moneyNumberText");
    auto* bg = GameObject::create("bg", sign);
    for (int i = 0; i < 3; ++i) GameObject::create("bg" + std::to_string(i), bg)->addComponent<kestle::SpriteRenderer>();
    auto* number = makeNumber(sign);
    auto* s = sign->addComponent<MoneyNumberScript>();
    s->moneyBgObject = kestle::Handle<GameObject>(bg);
    s->numberScript = kestle::Handle<CustomNumberScript>(number);
    s->changeNumberOrderLayer(7);
    EXPECT_EQ(bg->child(1)->getComponent<kestle::Renderer>()->sortingOrder, 7);
    auto* digit = number->gameObject().findChild("originNumber")->findChild("4");
    EXPECT_EQ(digit->getComponent<kestle::Renderer>()->sortingOrder, 107);

    s->setMoney2("+4", 1);
    EXPECT_FALSE(bg->child(0)->activeSelf());
    EXPECT_TRUE(bg->child(1)->activeSelf());
    EXPECT_FALSE(bg->child(2)->activeSelf());
    step();
    // Glyphs drawn after the order change take it.
    ASSERT_EQ(number->shownGlyphCount(), 2);
    EXPECT_EQ(number->gameObject().findChild("showNumber")->child(1)->getComponent<kestle::Renderer>()->sortingOrder, 107);
    runFrames(30); // 0.5 s: shrinking since 0.4 s
    EXPECT_LT(sign->transform().localScale().x, 1.0f);
    runFrames(8);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(sign->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(sign->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(Pool::Inst().countByKey("moneyNumberText"), 1u);

    // Taken from the pool and shown elsewhere, it floats the same way again.
    auto again = Pool::Inst().getByKey<GameObject>("moneyNumberText");
    ASSERT_EQ(again.get(), sign);
    sign->setActive(true);
    sign->transform().setPosition({3, 1, 2});
    sign->transform().setLocalScale(glm::vec3(0.5f));
    s->setMoney2("+5", 2);
    // The rise follows the default ease.
    auto risen = [](float seconds) { return 1.0f + 1.2f * tween::evaluate(tween::kDefaultEase, seconds / 0.6f); };
    runFrames(18); // 0.3 s: not yet shrinking
    EXPECT_NEAR(sign->transform().position().y, risen(0.3f), 0.05f);
    EXPECT_EQ(sign->transform().position().x, 3.0f);
    EXPECT_EQ(sign->transform().localScale(), glm::vec3(0.5f));
    runFrames(12); // 0.5 s
    EXPECT_NEAR(sign->transform().position().y, risen(0.5f), 0.05f);
    EXPECT_LT(sign->transform().localScale().x, 0.5f);
    EXPECT_GT(sign->transform().localScale().x, 0.0f);
    EXPECT_TRUE(sign->activeSelf());
    runFrames(8);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(sign->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(sign->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(Pool::Inst().countByKey("moneyNumberText"), 1u);
}

} // namespace
