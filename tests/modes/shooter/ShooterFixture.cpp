/*
 * Prepares the world in which the shooter tests run. SetUp rewrites rows of the shared gameplay
 * configuration, loads the result and only then starts the bag, the timers and the game, ending in
 * mode 31. makeView builds a stage view in code and keeps it in `view`, the parent that
 * targetTemplate needs, so a test calls makeView first. bulletAt stands apart from the view.
 */
#include "ShooterFixture.h"

#include "modes/shooter/ShootableObjectScript.h"
#include "modes/shooter/ShooterBulletScript.h"
#include "modes/shooter/ShooterPlayerScript.h"

#include "gameplay/numbers/CustomNumberScript.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/SphereCollider.h"

namespace shooter_test {

using kestle::GameObject;

void ShooterFixture::SetUp() {
    GameplayFixture::SetUp();
    std::string cfg = gameplay_test::gameplayConfig();
    // Swaps the first match only. A missing match fails the test, but the assertion leaves just
    // this lambda, so SetUp still runs on.
    auto replace = [&cfg](const std::string& from, const std::string& to) {
        auto at = cfg.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        cfg.replace(at, from.size(), to);
    };
    // Damage rows start at id 1 while unit levels start at 0: a level 0 bullet takes 10, a level 1
    // bullet 20.
    replace(R"("shoot_scale_db": {"0": {"id": "0"}, "1": {"id": "1"}, "2": {"id": "2"}},)",
            R"("shoot_scale_db": {
        "0": {"id": "0", "scale": 1.0, "cameraX": 0, "cameraY": 16, "cameraZ": -12, "shootDistance": 6},
        "1": {"id": "1", "scale": 1.5, "cameraX": 0, "cameraY": 18, "cameraZ": -14, "shootDistance": 9}},
      "shoot_solider_db": {"1": {"id": "1", "damge": 10}, "2": {"id": "2", "damge": 20},
                           "3": {"id": "3", "damge": 30}, "4": {"id": "4", "damge": 40}},)");
    // The gap of 0.1 lies below the 0.2 s auto-press cap, so a test can show that the cap never
    // slows a faster unit.
    replace(R"("shoot_gap_db": {"0": {"id": "0"}, "1": {"id": "1"}},)",
            R"("shoot_gap_db": {"0": {"id": "0", "shootGap": 0.5}, "1": {"id": "1", "shootGap": 0.3},
                      "2": {"id": "2", "shootGap": 0.1}},)");
    // Only the opening of the table is matched, so the new row goes in front and the existing
    // items stay.
    replace(R"("item_db": {)", R"("item_db": {
    "708": {"id": "708", "initCount": 1},)");
    progress_test::loadConfig(cfg);
    startBagAndTimers();
    startGame();
    mgrGame::setUsingModeId(31);
    // Delivers the messages queued so far, before the test body starts.
    QKEventDispatcher::Update();
}

// A second call makes another view and points `view` at it; the earlier one stays alive.
ShooterLevelViewScript* ShooterFixture::makeView(int levels) {
    auto* v = GameObject::create("CoinShoot_test");
    auto* s = v->addComponent<ShooterLevelViewScript>();
    auto* units = GameObject::create("rootShooterObject", v);
    auto* templates = GameObject::create("ShooterTemplateObject", v);
    templates->setActive(false);
    for (int lv = 0; lv < levels; ++lv) {
        auto* unit = GameObject::create("unit" + std::to_string(lv), templates);
        auto* p = unit->addComponent<ShooterPlayerScript>();
        p->_lv = lv;
        auto* role = GameObject::create("role", unit);
        auto* bullets = GameObject::create("bullets", unit);
        auto* bullet = GameObject::create("bullet", bullets);
        bullet->transform().setLocalPosition({0, 0.5f, 0.3f});
        bullet->addComponent<ShooterBulletScript>();
        bullet->setActive(false);
        p->roleObj = kestle::Handle<GameObject>(role);
        p->bulletObj = kestle::Handle<GameObject>(bullet);
    }
    // These handles must be set before the first frame, when the view's onBegin adds its first
    // unit.
    s->rootShooterObject = kestle::Handle<GameObject>(units);
    s->ShooterTemplateObject = kestle::Handle<GameObject>(templates);
    s->rootShootEffObject = kestle::Handle<GameObject>(GameObject::create("rootShootEffObject", v));
    s->rootShootableObject = kestle::Handle<GameObject>(GameObject::create("rootShootableObject", v));
    s->rootDecoObject = kestle::Handle<GameObject>(GameObject::create("rootDecoObject", v));
    view = s;
    return s;
}

GameObject* ShooterFixture::targetTemplate(const std::string& name) {
    auto* t = GameObject::create(name, &view->gameObject());
    t->addComponent<kestle::BoxCollider>()->setIsTrigger(true);
    t->addComponent<ShootableObjectScript>();
    auto* number = GameObject::create("number", t);
    number->addComponent<CustomNumberScript>();
    auto* hit = GameObject::create("psHited", t);
    hit->addComponent<kestle::ParticleSystem>()->playOnAwake = false;
    t->getComponent<ShootableObjectScript>()->psHitedObj = kestle::Handle<GameObject>(hit);
    // Switched off last, so the template itself stays out of play.
    t->setActive(false);
    return t;
}

GameObject* ShooterFixture::bulletAt(int lv, glm::vec3 at) {
    auto* b = GameObject::create("bullet");
    b->addComponent<ShooterBulletScript>()->lv = lv;
    b->addComponent<kestle::SphereCollider>()->setIsTrigger(true);
    b->transform().setPosition(at);
    return b;
}

} // namespace shooter_test
