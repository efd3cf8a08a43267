/*
 * Runs a stage in which units on a slowly turning root fire at rings of targets. initStage builds
 * the rings, shows the numbers within reach and spreads the units, while onBegin adopts the units
 * already placed, adds one and subscribes to the hit and upgrade messages. Once the stage is
 * started, onFrame turns the rings, parks spent bullets and lets the units fire. A hit message
 * pays, queues the bullet for parking on a later frame and recounts the used-up targets, which can
 * end the stage. Units and bullets move between live lists and pools, and are taken back by level.
 */
#include "modes/shooter/ShooterLevelViewScript.h"

#include "modes/shooter/ShootableObjectScript.h"
#include "modes/shooter/ShooterBulletScript.h"
#include "modes/shooter/ShooterPlayerScript.h"

#include "framework/config/db.h"
#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/pool/Pool.h"
#include "framework/utils/Tools.h"
#include "gameplay/numbers/MoneyNumberScript.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"
#include "platform/tween/TransformTweens.h"
#include "progress/mgrGame.h"
#include "services/channel/ChannelAlert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

KESTLE_COMPONENT(ShooterLevelViewScript) {
    c.base<LevelViewScript>();
    using V = ShooterLevelViewScript;
    c.field("moneyNumberObject", &V::moneyNumberObject);
    c.field("rootShootEffObject", &V::rootShootEffObject);
    c.field("rootShooterObject", &V::rootShooterObject);
    c.field("rootShootableObject", &V::rootShootableObject);
    c.field("ShooterTemplateObject", &V::ShooterTemplateObject);
    c.field("rootDecoObject", &V::rootDecoObject);
    c.field("circleTemplateObjectList", &V::circleTemplateObjectList);
    c.field("circleTemplateObjectCoinCountList", &V::circleTemplateObjectCoinCountList);
    c.field("circleTemplateScaleList", &V::circleTemplateScaleList);
    c.field("circleDistanceList", &V::circleDistanceList);
    c.field("circleRotGapList", &V::circleRotGapList);
    c.field("monsterTemplateObject", &V::monsterTemplateObject);
    c.field("monsterCircleInfoList", &V::monsterCircleInfoList);
    c.field("circleDecoTemplateObjectList", &V::circleDecoTemplateObjectList);
    c.field("circleDecoDistanceList", &V::circleDecoDistanceList);
    c.field("circleDecoCountList", &V::circleDecoCountList);
    c.field("circleDecoObjectCoinCountList", &V::circleDecoObjectCoinCountList);
    c.field("circleDecoTemplateScaleList", &V::circleDecoTemplateScaleList);
}

namespace {
constexpr float kRingDegreesPerSecond = 10.0f;
constexpr float kUnitsDegreesPerSecond = 3.0f;
constexpr float kBulletSpeed = 3.0f;
constexpr float kAutoPressRingFactor = 3.0f;
constexpr float kUnitRingRadius = 0.5f;
constexpr float kUnitTweenSeconds = 0.15f;
constexpr float kAngleEpsilon = 1e-3f;
constexpr const char* kWinSound = "10204";

// One entry of monsterCircleInfoList: "ring,reservedDegrees,scale".
struct MonsterInfo {
    int ring = -1;
    float reserve = 0.0f;
    float scale = 1.0f;
};

MonsterInfo parseMonsterInfo(const std::string& text) {
    MonsterInfo m;
    float f[3] = {-1.0f, 0.0f, 1.0f};
    const char* p = text.c_str();
    // Reading stops at the first field that is not a number, and the remaining ones keep their
    // defaults: "2,30" gives ring 2, reserve 30 and scale 1. An unreadable ring stays -1, which
    // matches no ring index.
    for (int i = 0; i < 3 && *p; ++i) {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) break;
        f[i] = v;
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    m.ring = static_cast<int>(f[0]);
    m.reserve = f[1];
    m.scale = f[2];
    return m;
}

// Ring i's holder: child i, or the root itself when that child is missing.
kestle::GameObject* ringHolder(kestle::GameObject* root, size_t i) {
    if (!root) return nullptr;
    if (static_cast<int>(i) < root->childCount()) return root->child(static_cast<int>(i));
    return root;
}

// The per-ring lists may be shorter than the template list; a missing entry takes the fallback
// instead of being read past the end.
template <class T> T at(const std::vector<T>& v, size_t i, T fallback) { return i < v.size() ? v[i] : fallback; }

// Handles that no longer resolve go together with the requested one, so an erase also sweeps out
// dead entries.
template <class T> void eraseHandle(std::vector<kestle::Handle<T>>& v, const T* p) {
    v.erase(std::remove_if(v.begin(), v.end(), [p](const kestle::Handle<T>& h) { return h.get() == p || !h; }), v.end());
}

// The money sign's text: "+" and the price with one decimal, ".0" dropped and the point
// written as "_" (the glyph set has no "."), then the unit.
std::string moneySignText(const ItemMoney& money) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(money.pirce));
    std::string s = buf;
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    // Runs before the unit is appended, so only the price is rewritten: 12.5 with unit K becomes
    // "+12_5K", and 12.0 becomes "+12K".
    std::replace(s.begin(), s.end(), '.', '_');
    return "+" + s + money.unit;
}

// Given to the win dialog for both of its callbacks, so the same three messages follow whichever
// one it calls.
void postStageEndMessages() {
    QKEventDispatcher::DispatchEvent("GAME_STAGE_REFRESH");
    QKEventDispatcher::DispatchEvent("MSG_SHOW_CONTINUE_UI");
    QKEventDispatcher::DispatchEvent("MSG_ADAPT_MODE_UI");
}
} // namespace

// Angles at multiples of the gap whose following reserve still fits in the turn. Gap 90 with
// reserve 100 gives 0, 90 and 180, because 270 + 100 passes 360; with reserve 0 it gives 270 as
// well.
std::vector<float> ShooterLevelViewScript::ringAngles(float gap, float reserve) {
    std::vector<float> out;
    // A zero gap would never reach 360 and the loop below would not end, so such a ring gets a
    // single target at 0. Written as a negated test, it also catches NaN.
    if (!(gap > 0.0f)) {
        if (reserve <= 360.0f) out.push_back(0.0f);
        return out;
    }
    for (int k = 0;; ++k) {
        // Multiples, not a running sum, so the angles do not drift.
        const double c = static_cast<double>(k) * gap;
        if (c + reserve > 360.0 + kAngleEpsilon) break;
        if (k > 0 && c >= 360.0 - kAngleEpsilon) break; // a full turn stands on the target at 0
        out.push_back(static_cast<float>(c));
    }
    return out;
}

bool ShooterLevelViewScript::isAutoPressSpeed() { return ShooterPlayerScript::isAutoPress(); }

void ShooterLevelViewScript::onCreated() {
    if (auto* model = moneyNumberObject.get())
        if (auto* sign = model->getComponent<MoneyNumberScript>()) sign->changeNumberOrderLayer(kNumberOrder);
}

void ShooterLevelViewScript::onBegin() {
    mgrGame::cleanShootSavedLevelInfo();
    scriptShooterList.clear();
    if (auto* root = rootShooterObject.get())
        for (int i = 0; i < root->childCount(); ++i) {
            auto* child = root->child(i);
            if (!child->activeSelf()) continue;
            if (auto* unit = child->getComponent<ShooterPlayerScript>())
                scriptShooterList.emplace_back(unit);
        }
    addShooter(0, false, false);

    // The payload must hold exactly a ShooterBulletScript pointer; with any other type the cast
    // yields null and the message is ignored.
    QKEventDispatcher::RegisterEvent(ShootableObjectScript::MSG_SHOOTER_BULLET_HITED, this, [this](const std::any& a) {
        if (auto* b = std::any_cast<ShooterBulletScript*>(&a)) onMsgShooterBulletHited(*b);
    });
    // A missing or non-bool payload reads as false, so the added or merged unit is then counted.
    auto byAd = [](const std::any& a) {
        const bool* b = std::any_cast<bool>(&a);
        return b && *b;
    };
    QKEventDispatcher::RegisterEvent(MSG_SHOOTER_ADD_UNIT, this, [this, byAd](const std::any& a) { onMsgShooterAddUnit(byAd(a)); });
    QKEventDispatcher::RegisterEvent(MSG_SHOOTER_MERGE_UNIT, this, [this, byAd](const std::any& a) { onMsgShooterMergeUnit(byAd(a)); });
    QKEventDispatcher::RegisterEvent(MSG_SHOOTER_SCALE_LEVEL_UPGRADE_SUC, this, [this](const std::any&) { onMsgShooterBiggerUnit(); });
    QKEventDispatcher::RegisterEvent(MSG_SHOOTER_SPEED_LEVEL_UPGRADE_SUC, this, [this](const std::any&) { onMsgShooterSpeedUnit(); });
}

// onFrame stands still until this flag is set, so clearing it makes the next view wait for its own
// start.
void ShooterLevelViewScript::onRemoved() { mgrGame::bShootCoinStartedCurrStage = false; }

// The rings come first because the number check walks the target list that they fill.
void ShooterLevelViewScript::initStage() {
    doInitStageObject();
    adaptShootNumberVisible();
    tweenShooter();
}

// --- counts ------------------------------------------------------------------------------

int ShooterLevelViewScript::highestUnitLevel() const {
    // Unit levels are the child indices of the template object. Without templates the result is
    // -1, below any unit level, so nothing can merge.
    auto* t = ShooterTemplateObject.get();
    return t ? t->childCount() - 1 : -1;
}

int ShooterLevelViewScript::getCanMergeShooterLv() const {
    std::map<int, int> counts;
    for (const auto& h : scriptShooterList)
        if (auto* u = h.get()) ++counts[u->_lv];
    // The map is ordered, so the lowest level with a pair wins: levels 0, 1, 1, 2, 2 with top 3
    // give 1. Pairs of the top level are passed over, as there is no template above them.
    const int top = highestUnitLevel();
    for (const auto& [lv, n] : counts)
        if (lv < top && n >= 2) return lv;
    return -1;
}

// One kill per monster entry, the whole count of decoration ring 0 and at most one from ring 1:
// two monsters with counts 3 and 5 need 2 + 3 + 1 = 6.
int ShooterLevelViewScript::getNeedKillCount() const {
    int need = static_cast<int>(monsterCircleInfoList.size()) + at(circleDecoCountList, 0, 0);
    if (circleDecoCountList.size() >= 2) need += std::min(circleDecoCountList[1], 1);
    return need;
}

int ShooterLevelViewScript::getCurrStageLeftTime() const {
    // Whole seconds, rounded down and held at 0 once time is up: 60 total with 12.3 passed shows
    // 47.
    return std::max(0, static_cast<int>(std::floor(currStageTotalTime - currStagePassedTime)));
}

float ShooterLevelViewScript::currentShootDistance() const {
    auto row = db::shoot_scale_db(std::to_string(mgrGame::getShootScaleLevel()));
    return row ? row->shootDistance : 0.0f;
}

// --- rings -------------------------------------------------------------------------------

void ShooterLevelViewScript::placeTarget(kestle::GameObject& model, kestle::GameObject& parent, float angle,
                                         float radius, float rotY, float scale, int number,
                                         std::vector<kestle::Handle<ShootableObjectScript>>& into) {
    // Position and rotation are local to the ring holder, so turning the holder carries the whole
    // ring. The minus on z matches a turn about y: at angle 90 and radius 2 the target stands at
    // (0, 0, -2).
    kestle::GameObject* obj = kestle::instantiate(model, &parent, false);
    const float rad = glm::radians(angle);
    auto& t = obj->transform();
    t.setLocalEulerAngles({0.0f, rotY, 0.0f});
    t.setLocalPosition({radius * std::cos(rad), 0.0f, -radius * std::sin(rad)});
    t.setLocalScale(glm::vec3(scale));
    obj->setActive(true);
    auto* target = obj->getComponent<ShootableObjectScript>();
    if (!target) target = obj->addComponent<ShootableObjectScript>();
    target->setNumber(number);
    into.emplace_back(target);
}

// Ring targets and the monsters and decorations go to separate lists. Only the first list has its
// numbers switched by adaptShootNumberVisible, and only the second is counted for kills.
void ShooterLevelViewScript::doInitStageObject() {
    // Targets of an earlier build are destroyed first, so a repeated call does not stack a second
    // set on the holders.
    for (auto* list : {&listScriptShooterableObject, &listScriptGenedDecoObject}) {
        for (auto& h : *list)
            if (auto* t = h.get()) kestle::destroy(&t->gameObject());
        list->clear();
    }
    std::vector<MonsterInfo> monsters;
    for (const auto& text : monsterCircleInfoList) monsters.push_back(parseMonsterInfo(text));
    auto* monsterModel = monsterTemplateObject.get();

    for (size_t i = 0; i < circleTemplateObjectList.size(); ++i) {
        auto* model = circleTemplateObjectList[i].get();
        auto* holder = ringHolder(rootShootableObject.get(), i);
        if (!model || !holder) continue;
        const float radius = at(circleDistanceList, i, 0.0f);
        const float scale = at(circleTemplateScaleList, i, 1.0f);
        const int number = at(circleTemplateObjectCoinCountList, i, 0);
        float reserve = 0.0f;
        // Room is kept free only when there is a monster model to fill it; otherwise the targets
        // may use the full turn.
        if (monsterModel)
            for (const auto& m : monsters)
                if (m.ring == static_cast<int>(i)) reserve = m.reserve;
        const std::vector<float> angles = ringAngles(at(circleRotGapList, i, 0.0f), reserve);
        for (float c : angles) placeTarget(*model, *holder, c, radius, c, scale, number, listScriptShooterableObject);
        if (monsterModel)
            for (const auto& m : monsters)
                if (m.ring == static_cast<int>(i)) {
                    // The monster stands midway between the last target and the full turn: with
                    // the last target at 240 it gets 240 + 120 / 2 = 300. On a ring without
                    // targets it gets 180.
                    const float last = angles.empty() ? 0.0f : angles.back();
                    const float c = last + (360.0f - last) / 2.0f;
                    placeTarget(*monsterModel, *holder, c, radius, c, m.scale, number, listScriptGenedDecoObject);
                    break;
                }
        // The angle is set, not added, so when rings share the root the last one's random angle
        // holds for all of them.
        holder->transform().setLocalEulerAngles({0.0f, static_cast<float>(Tools::random(360)), 0.0f});
    }

    for (size_t j = 0; j < circleDecoTemplateObjectList.size(); ++j) {
        auto* model = circleDecoTemplateObjectList[j].get();
        auto* holder = ringHolder(rootDecoObject.get(), j);
        if (!model || !holder) continue;
        const int count = std::max(1, at(circleDecoCountList, j, 1));
        for (int k = 0; k < count; ++k) {
            const float c = static_cast<float>(k) * 360.0f / static_cast<float>(count);
            // Copies on odd rings are turned half round: of 4 copies, the one at 90 gets rotation
            // 90 on ring 0 and -90 on ring 1.
            placeTarget(*model, *holder, c, at(circleDecoDistanceList, j, 0.0f), (j % 2 == 1) ? c - 180.0f : c,
                        at(circleDecoTemplateScaleList, j, 1.0f), at(circleDecoObjectCoinCountList, j, 0),
                        listScriptGenedDecoObject);
        }
    }
}

void ShooterLevelViewScript::adaptShootNumberVisible() {
    auto* root = rootShooterObject.get();
    if (!root) return;
    const float reach = currentShootDistance();
    // The same centre and reach decide in onFrame when a bullet has flown too far, so a visible
    // number marks a target within bullet range. Hidden targets, such as used-up ones, are
    // skipped.
    const glm::vec3 centre = root->transform().position();
    for (auto& h : listScriptShooterableObject) {
        auto* t = h.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        t->changeNumberVisible(glm::distance(t->transform().position(), centre) <= reach);
    }
}

// --- units -------------------------------------------------------------------------------

void ShooterLevelViewScript::tweenShooter() {
    auto* root = rootShooterObject.get();
    if (!root) return;
    std::vector<kestle::GameObject*> active;
    // Merged units stay under the root as inactive children, so only active ones may take a place
    // in the circle.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->activeSelf()) active.push_back(root->child(i));
    const int n = static_cast<int>(active.size());
    for (int k = 0; k < n; ++k) {
        auto& t = active[static_cast<size_t>(k)]->transform();
        // A unit may still be moving from an earlier spread; without this, two tweens would drive
        // the same transform.
        tween::kill(t);
        // The integer division drops the remainder: 7 units stand 51 degrees apart, the last at
        // 306, leaving 54 degrees before the first. A single unit goes to the centre.
        const float a = n == 1 ? 0.0f : static_cast<float>(k * (360 / n)); // whole degrees
        const float rad = glm::radians(a);
        const float r = n == 1 ? 0.0f : kUnitRingRadius;
        tween::localMove(t, {r * std::cos(rad), 0.0f, -r * std::sin(rad)}, kUnitTweenSeconds);
        tween::localRotate(t, {0.0f, a, 0.0f}, kUnitTweenSeconds);
    }
}

void ShooterLevelViewScript::addShooter(int lv, bool bWithoutTween, bool bNotCount) {
    ShooterPlayerScript* unit = nullptr;
    for (auto it = poolScriptShooterList.rbegin(); it != poolScriptShooterList.rend(); ++it) {
        auto* u = it->get();
        if (u && u->_lv == lv) {
            unit = u;
            // Converts the reverse iterator to a forward one on the same element. The erase
            // invalidates the iterator, so the loop must end here.
            poolScriptShooterList.erase(std::next(it).base());
            break;
        }
    }
    if (!unit) {
        auto* templates = ShooterTemplateObject.get();
        auto* root = rootShooterObject.get();
        auto* model = templates && lv >= 0 && lv < templates->childCount() ? templates->child(lv) : nullptr;
        // Leaving here changes neither the list nor the counter, so a level without a template has
        // no effect beyond the warning.
        if (!model || !root) {
            kestle::Log::warning("ShooterLevelViewScript: no unit template of level " + std::to_string(lv));
            return;
        }
        auto* obj = kestle::instantiate(*model, root, false);
        unit = obj->getComponent<ShooterPlayerScript>();
        if (!unit) unit = obj->addComponent<ShooterPlayerScript>();
        unit->_lv = lv;
    }
    // A pooled unit never left the root, so activating it is enough to bring it back. This has to
    // precede tweenShooter, which places active children only.
    unit->gameObject().setActive(true);
    scriptShooterList.emplace_back(unit);
    if (!bNotCount) ++_addedShooterCount;
    if (!bWithoutTween) tweenShooter();
}

void ShooterLevelViewScript::mergeShooter(bool bNotCount) {
    const int lv = getCanMergeShooterLv();
    if (lv < 0) return;
    // Collected as plain pointers first, because the loop below erases from scriptShooterList.
    // getCanMergeShooterLv has already ensured at least two members.
    std::vector<ShooterPlayerScript*> group;
    for (const auto& h : scriptShooterList)
        if (auto* u = h.get(); u && u->_lv == lv) group.push_back(u);
    // Takes the last two of the group: with 3 units, indices 1 and 2 go to the pool and the oldest
    // entry stays.
    for (size_t k = group.size() - 2; k < group.size(); ++k) {
        ShooterPlayerScript* u = group[k];
        u->gameObject().setActive(false);
        eraseHandle(scriptShooterList, u);
        poolScriptShooterList.emplace_back(u);
    }
    // Neither tweened nor counted as an added unit; the merge has its own counter, and a single
    // tweenShooter call follows once the group is complete.
    addShooter(lv + 1, true, true);
    if (!bNotCount) ++_mergeedShooterCount;
    tweenShooter();
}

void ShooterLevelViewScript::biggerShooter() {
    auto row = db::shoot_scale_db(std::to_string(mgrGame::getShootScaleLevel()));
    if (!row) return;
    if (auto* cam = kestle::Camera::main())
        tween::localMove(cam->transform(), {row->cameraX, row->cameraY, row->cameraZ}, 0.3f);
    for (auto* o : {rootShooterObject.get(), rootShootEffObject.get()})
        if (o) tween::scale(o->transform(), row->scale, 0.1f);
    // The reach comes from the scale level, not from the size being tweened, so the numbers can be
    // refreshed without waiting.
    adaptShootNumberVisible();
}

// The ad flag is passed as bNotCount, so units gained through an ad do not raise the added or
// merged counters.
void ShooterLevelViewScript::onMsgShooterAddUnit(bool byAd) { addShooter(0, false, byAd); }
void ShooterLevelViewScript::onMsgShooterMergeUnit(bool byAd) { mergeShooter(byAd); }
void ShooterLevelViewScript::onMsgShooterBiggerUnit() { biggerShooter(); }

// --- the frame ---------------------------------------------------------------------------

ShooterBulletScript* ShooterLevelViewScript::takePooledBullet(int lv) {
    // Searches from the newest entry for a bullet of exactly this level; null means the pool holds
    // none.
    for (auto it = poolBulletScriptList.rbegin(); it != poolBulletScriptList.rend(); ++it) {
        auto* b = it->get();
        if (b && b->lv == lv) {
            poolBulletScriptList.erase(std::next(it).base());
            return b;
        }
    }
    return nullptr;
}

void ShooterLevelViewScript::recycleBullet(ShooterBulletScript* bullet) {
    // A bullet that touched two targets before being parked is queued twice. Erasing removes all
    // its handles at once, and the check below keeps it from entering the pool twice.
    eraseHandle(bulletScriptList, bullet);
    eraseHandle(needRemoveBulletScriptList, bullet);
    auto& obj = bullet->gameObject();
    obj.setActive(false);
    // Parked under the view rather than the scene, so the pool ends with the view.
    obj.setParent(&gameObject(), false);
    obj.transform().setLocalPosition(glm::vec3(0.0f));
    const bool pooled = std::any_of(poolBulletScriptList.begin(), poolBulletScriptList.end(),
                                    [bullet](const auto& h) { return h.get() == bullet; });
    if (!pooled) poolBulletScriptList.emplace_back(bullet);
}

void ShooterLevelViewScript::onFrame() {
    // Stage time also stands still before the start and after the win.
    if (!mgrGame::bShootCoinStartedCurrStage || bGameOver) return;
    const float dt = kestle::Time::deltaTime();
    currStagePassedTime += dt;

    // At a 0.02 s frame the rings turn 0.2 degrees, or 0.6 with auto press.
    const float ringStep = dt * kRingDegreesPerSecond * (isAutoPressSpeed() ? kAutoPressRingFactor : 1.0f);
    auto turnRings = [ringStep](kestle::GameObject* root, size_t count) {
        kestle::GameObject* last = nullptr;
        for (size_t i = 0; i < count; ++i) {
            auto* holder = ringHolder(root, i);
            if (!holder || holder == last) continue; // rings sharing the root turn it once
            last = holder;
            holder->transform().rotate({0.0f, i % 2 == 0 ? -ringStep : ringStep, 0.0f});
        }
    };
    turnRings(rootShootableObject.get(), circleTemplateObjectList.size());
    turnRings(rootDecoObject.get(), circleDecoTemplateObjectList.size());

    auto* root = rootShooterObject.get();
    if (!root) return;
    root->transform().rotate({0.0f, dt * kUnitsDegreesPerSecond, 0.0f});

    // Parks bullets that hit, outside the contact callback that reported them. recycleBullet
    // removes its bullet from this queue, which is what shortens the loop; a dead handle has to be
    // popped by hand or the loop would never end.
    while (!needRemoveBulletScriptList.empty()) {
        if (auto* b = needRemoveBulletScriptList.back().get()) recycleBullet(b);
        else needRemoveBulletScriptList.pop_back();
    }

    const float reach = currentShootDistance();
    const glm::vec3 centre = root->transform().position();
    // The index advances only past entries that are kept, since a removal moves the next bullet
    // into position i.
    for (size_t i = 0; i < bulletScriptList.size();) {
        auto* b = bulletScriptList[i].get();
        if (!b) {
            bulletScriptList.erase(bulletScriptList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (b->gameObject().activeInHierarchy()) {
            auto& t = b->transform();
            t.translate({0.0f, 0.0f, dt * kBulletSpeed});
            if (glm::distance(t.position(), centre) > reach) {
                recycleBullet(b); // removes entry i
                continue;
            }
        }
        ++i;
    }

    // Firing comes last, so a new bullet is first moved and checked against the reach on the next
    // frame.
    auto source = [this](int lv) { return takePooledBullet(lv); };
    for (size_t i = 0; i < scriptShooterList.size(); ++i)
        if (auto* u = scriptShooterList[i].get())
            if (auto* fired = u->tryShootBullet(dt, source)) bulletScriptList.emplace_back(fired);
}

// --- hits --------------------------------------------------------------------------------

void ShooterLevelViewScript::showMoneyNumber(const std::string& text, const ShooterBulletScript& bullet) {
    auto* eff = rootShootEffObject.get();
    if (!eff) return;
    kestle::GameObject* sign = nullptr;
    // Destroyed pool entries are dropped until a live sign turns up; when the pool runs out, a new
    // copy of the model is made.
    while (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(POOL_KEY_TYPE::moneyNumberText)) {
        if (pooled->isDestroyed()) continue;
        sign = pooled.get();
        sign->setParent(eff, false);
        break;
    }
    if (!sign) {
        auto* model = moneyNumberObject.get();
        if (!model) return;
        sign = kestle::instantiate(*model, eff, false);
    }
    auto& t = sign->transform();
    if (auto* shootable = rootShootableObject.get()) t.setLocalScale(shootable->transform().localScale() / 3.0f);
    // Aligned with the camera's view direction instead of the turning root, so the text stays
    // readable.
    if (auto* cam = kestle::Camera::main()) t.setRotation(kestle::rotation::look(cam->transform().forward()));
    // Read from the bullet itself, so the sign must be placed before recycleBullet resets the
    // bullet's position.
    const glm::vec3 at = bullet.transform().position();
    t.setPosition({at.x, 1.0f, at.z + 0.3f});
    sign->setActive(true);
    if (auto* script = sign->getComponent<MoneyNumberScript>()) {
        script->changeNumberOrderLayer(kNumberOrder);
        script->setMoney2(text, bullet.lv);
    }
}

void ShooterLevelViewScript::addPlayerMoney(const ShooterBulletScript& bullet) {
    // The pay follows the bullet's damage, not what the target had left. Without a price there is
    // no money, sound or sign.
    const int damage = ShootableObjectScript::damageOfLevel(bullet.lv);
    auto money = mgrGame::getItemMoneyPriceByStageAndShootDamge(mgrGame::getShowingStageId(0), damage);
    if (!money) return;
    mgrGame::addPlayerMoney(*money);
    mgrGame::playGetMoneySound();
    showMoneyNumber(moneySignText(*money), bullet);
}

void ShooterLevelViewScript::onMsgShooterBulletHited(ShooterBulletScript* bullet) {
    // Further hits after the winning one neither pay nor run stageWon a second time.
    if (bGameOver || !bullet) return;
    addPlayerMoney(*bullet);
    // Off the live list the bullet no longer moves; it waits in the queue until onFrame parks it.
    eraseHandle(bulletScriptList, bullet);
    needRemoveBulletScriptList.emplace_back(bullet);

    // Used-up targets are only hidden and stay in the list, so a full recount gives the total, and
    // the progress message goes out only when it changed. It is sent before stageWon, so listeners
    // get the final count first.
    int killed = 0;
    for (const auto& h : listScriptGenedDecoObject)
        if (auto* t = h.get(); t && t->numberValue <= 0) ++killed;
    if (killed != killedDecoUnitCount) {
        killedDecoUnitCount = killed;
        QKEventDispatcher::DispatchEventImm(MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED);
    }
    if (killed >= getNeedKillCount()) stageWon();
}

void ShooterLevelViewScript::stageWon() {
    // Stops onFrame and the hit handler from here on, so the rings stand still while the dialog is
    // open.
    bGameOver = true;
    // Read once, so the next-stage lookup, finishStage and the log agree on the stage even if
    // finishing changes the current id.
    const int stageId = mgrGame::getCurrStageId();
    auto next = mgrGame::getStageViewDataByStageId(stageId + 1);
    const std::string place = next ? next->param1 : std::string();
    // The place name comes from the next stage's param1; without a next stage or a name, the
    // shorter text is used.
    const std::string text = place.empty() ? "恭喜通关" : "恭喜，可以去" + place + "了";
    mgrSound::playSoundById(kWinSound);
    mgrGame::finishStage(stageId);
    kestle::Log::info("ShooterLevelViewScript: stage " + std::to_string(stageId) + " won after " +
                      std::to_string(killedDecoUnitCount) + " kills: " + text);
    channel_alert::alertDialog(text, postStageEndMessages, postStageEndMessages);
}
