/*
 * Builds the world the money tests run in and reads the results back from the scene. The base
 * gameplay configuration is patched as text and loaded before the game starts in mode 0. Tests
 * then assemble a hole, fill it with swallowed objects and instantiate templates, all in the
 * active scene, which the counting and text helpers walk from its roots.
 */
#include "MoneyFixture.h"

#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/numbers/MoneyAddTextScript.h"

#include "progress/mItem.h"

#include "platform/kestle/Template.h"
#include "platform/kestle/physics/RigidBody.h"

#include <functional>

namespace gameplay_test {

namespace {
// The offer clock is static state that outlives a test, so its reset is registered during static
// initialization; the comma expression only gives the constant its value.
const bool kMoneyStateReset = (hole::test::registerStateReset([] { MoneyMachineScript::resetOfferClock(); }), true);

// Only the first match is replaced and a missing one leaves the text unchanged, so each pattern
// must repeat the text of gameplayConfig() character for character.
void replace(std::string& s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
}
} // namespace

std::string moneyConfig() {
    std::string cfg = gameplayConfig();
    replace(cfg, R"("0": {"id": "0", "capacity": 100})", R"("0": {"id": "0", "capacity": 3})");
    // A fractional power, as most shipped rows have, for the power texts.
    replace(cfg, R"("1": {"id": "1", "Power": 2})", R"("1": {"id": "1", "Power": 1.5})");
    // The new row goes in right after the opening brace, and its trailing comma relies on another
    // row following it.
    replace(cfg, R"("item_db": {)", R"("item_db": {
    "703": {"id": "703", "initCount": 1},)");
    replace(cfg, R"("2": {"id": "2", "mode": 0, "currModeStageRealId": "2",)",
            R"("2": {"id": "2", "mode": 0, "currModeStageRealId": "2", "bTornado": true,)");
    return cfg;
}

void MoneyFixture::SetUp() {
    GameplayFixture::SetUp();
    progress_test::loadConfig(moneyConfig());
    startBagAndTimers();
    startGame();
    mgrGame::setUsingModeId(0);
    QKEventDispatcher::Update(); // its mode message goes before a test builds a stage controller
}

playerHoleRealScript* MoneyFixture::makeHole(kestle::GameObject* parent) {
    auto* obj = kestle::GameObject::create("hole", parent);
    auto* full = kestle::GameObject::create("full", obj);
    // The door container starts hidden; the doors below it are created under an inactive parent.
    full->setActive(false);
    auto* left = kestle::GameObject::create("left", full);
    auto* right = kestle::GameObject::create("right", full);
    auto* rim = kestle::GameObject::create("rim", obj);
    auto hole = std::make_shared<playerHoleRealScript>();
    hole->fullObjectContainer = kestle::Handle<kestle::GameObject>(full);
    hole->leftFullDoorObject = kestle::Handle<kestle::GameObject>(left);
    hole->rightFullDoorObject = kestle::Handle<kestle::GameObject>(right);
    hole->holeObject = kestle::Handle<kestle::GameObject>(rim);
    std::string error;
    hole->moneyAddTextObject = kestle::Template::load("Assets/Game/res/moneyAddText", &error);
    EXPECT_TRUE(hole->moneyAddTextObject) << error;
    obj->addComponent(hole);
    return hole.get();
}

EatableObjectScript* MoneyFixture::swallowed(int eatType, int colorType) {
    auto* o = kestle::GameObject::create("eaten" + std::to_string(++made));
    auto* b = o->addComponent<kestle::RigidBody>();
    // Without gravity the body stays put if a test activates the object again.
    b->setUseGravity(false);
    auto* e = o->addComponent<EatableObjectScript>();
    e->iEatType = eatType;
    e->colorType = colorType;
    e->bEated = true;
    o->setActive(false);
    return e;
}

kestle::GameObject* MoneyFixture::instance(const std::string& address, kestle::GameObject* parent) {
    std::string error;
    auto t = kestle::Template::load(address, &error);
    EXPECT_TRUE(t) << error;
    return t ? t->instantiate(parent) : nullptr;
}

int MoneyFixture::sceneObjectCount() {
    // A named std::function lets the lambda call itself through the reference capture. An object
    // counts as 1 plus its descendants, so a root with two leaf children gives 3.
    std::function<int(kestle::GameObject*)> count = [&count](kestle::GameObject* o) {
        int n = 1;
        for (const auto& c : o->children()) n += count(c.get());
        return n;
    };
    int n = 0;
    for (auto* root : kestle::SceneManager::activeScene()->rootObjects()) n += count(root);
    return n;
}

std::string MoneyFixture::shownText() {
    // Only root objects are searched and the first active text wins, so a text parented under
    // another object is not found.
    for (auto* root : kestle::SceneManager::activeScene()->rootObjects()) {
        auto* t = root->getComponent<MoneyAddTextScript>();
        if (t && root->activeSelf() && t->numberScript) return t->numberScript->numberValue;
    }
    return "";
}

void MoneyFixture::setBuff(const char* id, bool running) { mItem::Inst->setItem(id, running ? 0 : 1); }

} // namespace gameplay_test
