#include "tests/startup/CommonModePlayer.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/money/MoneyScript.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/stage/stageBase.h"
#include "ui/hud/PanelGame.h"

#include "framework/view/Director.h"
#include "platform/kestle/Collider.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Root.h"
#include "progress/ProgressTables.h"
#include "progress/mgrGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

namespace play_test {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Where the finger goes down to steer (the joystick takes the lower screen) and how far
// it drags: the stick's knob goes at most 55 units.
constexpr glm::vec2 kStickAnchor{288.0f, 960.0f};
constexpr float kDrag = 50.0f;
// Nearer to its goal than this, the hole is on it.
constexpr float kOnTheSpot = 0.25f;
constexpr int kTapFrames = 5;
// Buttons a finger presses to get on with the common mode, in the order it looks for
// them: the SDK's dialogs, the popups' refusals and closes, the result and continue.
const char* const kPopupButtons[] = {"buttonOk", "btnOk", "buttonClose", "btnClose", "closeButton", "buttonNo",
                                     "buttonCancel", "btnCancel", "buttonGiveUp", "buttonNoThanks", "button_no"};
const char* const kPlayButtons[] = {"buttonStartMode0_top", "buttonContinueGame", "buttonLvupRadius",
                                    "buttonLvupCapacity", "buttonLvupSpeed"};

// Every button the player may press.
const std::set<std::string>& pressable() {
    static const std::set<std::string> names = [] {
        std::set<std::string> all(std::begin(kPopupButtons), std::end(kPopupButtons));
        all.insert(std::begin(kPlayButtons), std::end(kPlayButtons));
        return all;
    }();
    return names;
}

glm::vec2 flat(const glm::vec3& p) { return {p.x, p.z}; }

double roundTo(double v, double unit) { return std::round(v / unit) * unit; }

// The name the code binds a node by: package items put "cc_" or "CC_" before it.
std::string bareName(const wexa::Node& n) {
    const std::string& own = n.name();
    const bool prefixed = own.size() > 3 && (own.compare(0, 3, "cc_") == 0 || own.compare(0, 3, "CC_") == 0);
    return prefixed ? own.substr(3) : own;
}

bool isInside(const wexa::Node* hit, const wexa::Node* node) {
    for (const wexa::Node* n = hit; n; n = n->parent())
        if (n == node) return true;
    return false;
}

} // namespace

// --- the finger ----------------------------------------------------------------------------

double ScriptFinger::frameTime() const {
    // The coming frame's elapsed time, rounded down to the millisecond the script
    // writes: due in that frame and not in the one before (frames are 16.7 ms apart).
    return std::floor((player_.elapsed() + double(kFrame)) * 1000.0) / 1000.0;
}

void ScriptFinger::push(kestle::InputScriptEvent::Kind kind, const glm::vec2* pos) {
    using K = kestle::InputScriptEvent::Kind;
    kestle::InputScriptEvent e;
    e.kind = kind;
    e.time = frameTime();
    char line[128];
    const char* phase = kind == K::TouchBegin ? "begin" : kind == K::TouchMove ? "move" : "end";
    if (pos) {
        // A tenth of a unit, as written: the parsed script holds the same floats.
        const double x = roundTo(pos->x, 0.1), y = roundTo(pos->y, 0.1);
        e.hasPos = true;
        e.pos = {static_cast<float>(x), static_cast<float>(y)};
        pos_ = e.pos;
        std::snprintf(line, sizeof line, "{\"t\": %.3f, \"touch\": \"%s\", \"id\": 0, \"pos\": [%.1f, %.1f]}", e.time,
                      phase, x, y);
    } else {
        std::snprintf(line, sizeof line, "{\"t\": %.3f, \"touch\": \"%s\", \"id\": 0}", e.time, phase);
    }
    player_.append(e);
    lines_.emplace_back(line);
    changedFor_ = e.time;
}

void ScriptFinger::begin(glm::vec2 pos) {
    if (down_ || changedThisFrame()) return;
    push(kestle::InputScriptEvent::Kind::TouchBegin, &pos);
    down_ = true;
}

void ScriptFinger::move(glm::vec2 pos) {
    if (!down_ || changedThisFrame()) return;
    push(kestle::InputScriptEvent::Kind::TouchMove, &pos);
}

void ScriptFinger::end() {
    if (!down_ || changedThisFrame()) return;
    push(kestle::InputScriptEvent::Kind::TouchEnd, nullptr);
    down_ = false;
}

std::string ScriptFinger::scriptJson() const {
    std::string out = "{\n \"design\": [576, 1024],\n \"events\": [\n";
    for (size_t i = 0; i < lines_.size(); ++i) out += "  " + lines_[i] + (i + 1 < lines_.size() ? ",\n" : "\n");
    return out + " ]\n}\n";
}

// --- what the player sees --------------------------------------------------------------------

stageBase* CommonModePlayer::stage() const {
    auto game = Director::findPanel<PanelGame>();
    if (!game || !game->stageObject) return nullptr;
    return game->stageObject->getComponent<stageBase>();
}

int CommonModePlayer::currentStage() const { return mgrGame::getCurrStageId(); }

std::string CommonModePlayer::currentView() const {
    auto* s = stage();
    auto* view = s ? s->currStageViewObject.get() : nullptr;
    return view ? view->name() : std::string();
}

void CommonModePlayer::lookAtScreen() {
    shown_.clear();
    // One walk over what shows: hidden branches are skipped whole.
    std::function<void(wexa::Node&)> walk = [&](wexa::Node& n) {
        if (!n.visible()) return;
        const std::string name = bareName(n);
        if (pressable().count(name) && n.enabled() && n.visibleOnStage()) shown_.emplace(name, &n);
        if (auto* c = dynamic_cast<wexa::Component*>(&n))
            for (const auto& child : c->children())
                if (child) walk(*child);
    };
    walk(wexa::Root::inst());
}

wexa::Node* CommonModePlayer::reachableButton(const std::string& name) const {
    wexa::Root& root = wexa::Root::inst();
    const auto [from, to] = shown_.equal_range(name);
    for (auto it = from; it != to; ++it) {
        wexa::Node& n = *it->second;
        // Pressed where it is drawn, it must be what the finger hits.
        const glm::vec2 design = root.globalToLocal(n.localToGlobal({n.width() * 0.5f, n.height() * 0.5f}));
        const glm::vec2 at{float(roundTo(design.x, 0.1)), float(roundTo(design.y, 0.1))};
        if (isInside(root.hitTest(root.localToGlobal(at)), &n)) return &n;
    }
    return nullptr;
}

bool CommonModePlayer::tapButton(const std::string& name) {
    wexa::Node* n = reachableButton(name);
    if (!n) return false;
    if (finger_.down()) { // let go of the stick first
        releaseStick();
        return true;
    }
    // The same button again only after the game had time to answer the last press.
    if (name == lastTapped_ && frame_ - lastTapFrame_ < 45) return false;
    wexa::Root& root = wexa::Root::inst();
    finger_.begin(root.globalToLocal(n->localToGlobal({n->width() * 0.5f, n->height() * 0.5f})));
    tapUntil_ = frame_ + kTapFrames;
    lastTapFrame_ = frame_;
    lastTapped_ = name;
    trace("tap " + name);
    return true;
}

bool CommonModePlayer::closePopups() {
    for (const char* name : kPopupButtons)
        if (tapButton(name)) return true;
    // The start page's common-mode button, then the continue button at a stage's end.
    return tapButton("buttonStartMode0_top") || tapButton("buttonContinueGame");
}

// --- upgrades ----------------------------------------------------------------------------------

namespace {

using Attr = progress::tables::Attr;
struct Upgrade {
    const char* button;
    Attr attr;
    int (*level)();
};
// Scale first (more props fit), then capacity (fewer trips to sell), then speed.
const Upgrade kUpgrades[] = {{"buttonLvupRadius", Attr::Scale, &mgrGame::getHoleRealScaleLevel},
                             {"buttonLvupCapacity", Attr::Capacity, &mgrGame::getHoleRealCapatictyLevel},
                             {"buttonLvupSpeed", Attr::Speed, &mgrGame::getHoleRealSpeedLevel}};

bool affordable(const Upgrade& u) {
    const int next = u.level() + 1;
    if (!progress::tables::hasLevelRow(u.attr, next)) return false;
    const auto price = PanelGame::upgradePrice(next);
    return price && mgrGame::isPlayerItemMoneyEnough(*price);
}

} // namespace

bool CommonModePlayer::hasAffordableUpgrade() const {
    return std::any_of(std::begin(kUpgrades), std::end(kUpgrades), affordable);
}

bool CommonModePlayer::buyUpgrades() {
    auto* s = stage();
    auto* hole = s ? s->holeReal() : nullptr;
    if (!hole || !hole->bUpgradeMachineHited) return false;
    for (const Upgrade& u : kUpgrades)
        if (affordable(u) && tapButton(u.button)) return true;
    return false;
}

// --- steering ----------------------------------------------------------------------------------

void CommonModePlayer::releaseStick() {
    if (finger_.down()) finger_.end();
    steering_ = false;
}

void CommonModePlayer::steerTo(glm::vec2 target) {
    auto* s = stage();
    auto* role = s ? s->mainRole.get() : nullptr;
    if (!role) return;
    const glm::vec2 here = flat(role->transform().position());
    glm::vec2 d = target - here;
    if (glm::length(d) < 1e-3f) return;
    d = glm::normalize(d);
    // Stuck against something: a sideways detour for a while.
    if (frame_ < detourUntil_) d = detourDir_;
    if (!finger_.down()) {
        // Only where the finger lands on the joystick (not on a loading layer or a button).
        wexa::Root& root = wexa::Root::inst();
        bool onStick = false;
        for (wexa::Node* n = root.hitTest(root.localToGlobal(kStickAnchor)); n && !onStick; n = n->parent())
            onStick = bareName(*n) == "joystick";
        if (!onStick) return;
        finger_.begin(kStickAnchor);
        trace("stick down");
        steering_ = true;
        stickDir_ = {0, 0};
        return;
    }
    glm::vec2 ui{d.x, -d.y}; // the stick's plane: y downwards, forward up the screen
    // On the spot: the knob back to the centre holds the hole there (no drag, no move).
    if (frame_ >= detourUntil_ && glm::distance(here, target) < kOnTheSpot) ui = {0, 0};
    const bool turned = glm::length(ui) < 0.5f ? glm::length(stickDir_) > 0.5f
                                               : glm::dot(ui, stickDir_) < std::cos(glm::radians(4.0f));
    if (turned || frame_ - stickSince_ > 120) {
        finger_.move(kStickAnchor + ui * kDrag);
        stickDir_ = ui;
        stickSince_ = frame_;
    }
}

bool CommonModePlayer::fits(const EatableObjectScript& prop) const {
    auto* s = stage();
    auto* hole = s ? s->holeReal() : nullptr;
    if (!hole) return false;
    const auto it = refused_.find(&prop);
    if (it != refused_.end() && it->second >= mgrGame::getHoleRealScaleLevel()) return false;
    // A box falls through the opening when its half diagonal is inside the opening.
    const float opening = hole->transform().lossyScale().x * 1.05f;
    const float half = prop.transform().lossyScale().x * 0.5f * 1.4142f;
    return half < opening;
}

bool CommonModePlayer::chooseTarget(glm::vec2& target) {
    auto* s = stage();
    auto* hole = s ? s->holeReal() : nullptr;
    auto* view = s ? s->currStageViewObject.get() : nullptr;
    auto* role = s ? s->mainRole.get() : nullptr;
    if (!hole || !view || !role) return false;
    const glm::vec2 here = flat(role->transform().position());
    auto* machine = view->getComponentInChildren<MoneyMachineScript>(true);
    const size_t load = hole->eatedObjectList.size();

    const auto setGoal = [&](Goal g, const void* object, glm::vec2 at) {
        if (g != goal_ || object != goalObject_) {
            goal_ = g;
            goalObject_ = object;
            goalSince_ = frame_;
            static const char* const kNames[] = {"none", "prop", "sell", "bills", "upgrade", "letters"};
            char line[160];
            std::snprintf(line, sizeof line, "goal %s at (%.1f, %.1f) from (%.1f, %.1f), load %zu", kNames[int(g)], at.x,
                          at.y, here.x, here.y, load);
            trace(line);
        }
        target = at;
        return true;
    };

    // Selling: into the machine's trigger, and stay until the load is gone.
    if (!selling_ && machine && load > 0 && hole->isCapacityFull()) selling_ = true;
    if (selling_) {
        if (load == 0 || !machine) {
            selling_ = false;
        } else {
            if (hole->bMoneyMachineHited) return false; // stand still while it takes the load
            return setGoal(Goal::Sell, machine, flat(machine->transform().position()));
        }
    }
    // Bills on the ground go into the hole.
    const MoneyScript* bill = nullptr;
    float billDistance = 1e9f;
    for (auto* m : view->getComponentsInChildren<MoneyScript>(false)) {
        if (m->isEated() || m->isHiting()) continue;
        const float dd = glm::distance(here, flat(m->transform().position()));
        if (dd < billDistance) billDistance = dd, bill = m;
    }
    if (bill) return setGoal(Goal::Bills, bill, flat(bill->transform().position()));

    // The upgrade machine when the money buys a level.
    if (auto upgrade = hole->currUpgradeMachineScript; upgrade && hasAffordableUpgrade()) {
        if (hole->bUpgradeMachineHited) return false; // buyUpgrades presses the bar
        return setGoal(Goal::Upgrade, upgrade.get(), flat(upgrade->transform().position()));
    }

    auto* lv = view->getComponent<LevelViewScript>();
    auto* letters = lv ? lv->nextContainerObject.get() : nullptr;
    if (letters && letters->activeSelf()) {
        if (load > 0 && machine) {
            selling_ = true;
            return setGoal(Goal::Sell, machine, flat(machine->transform().position()));
        }
        const EatableNextScript* best = nullptr;
        float bestDistance = 1e9f;
        for (auto* l : letters->getComponentsInChildren<EatableNextScript>(false)) {
            if (l->bEated || l->bCheckStop) continue;
            const float dd = glm::distance(here, flat(l->transform().position()));
            if (dd < bestDistance) bestDistance = dd, best = l;
        }
        if (best) return setGoal(Goal::Letters, best, flat(best->transform().position()));
        return false;
    }

    // The nearest prop that fits.
    const EatableObjectScript* best = nullptr;
    float bestDistance = 1e9f;
    for (auto* p : view->getComponentsInChildren<EatableObjectScript>(false)) {
        if (p->bEated || p->bCheckStop || !fits(*p)) continue;
        float dd = glm::distance(here, flat(p->transform().position()));
        // The prop already aimed at stays the goal unless another is much nearer.
        if (goal_ == Goal::Prop && p == goalObject_) dd *= 0.5f;
        if (dd < bestDistance) bestDistance = dd, best = p;
    }
    if (best) {
        setGoal(Goal::Prop, best, flat(best->transform().position()));
        // On the prop for a while (or long on the way) without swallowing it: too big
        // for this hole, as far as the player can tell.
        const float distance = glm::distance(here, flat(best->transform().position()));
        const bool onIt = distance < 0.3f * hole->transform().lossyScale().x;
        if ((onIt && frame_ - goalSince_ > 240) || frame_ - goalSince_ > 1200) {
            refused_[best] = mgrGame::getHoleRealScaleLevel();
            trace("refused a prop of size " + std::to_string(best->transform().lossyScale().x) + " at scale level " +
                  std::to_string(mgrGame::getHoleRealScaleLevel()));
            goal_ = Goal::None;
        }
        return true;
    }
    if (load > 0 && machine) {
        selling_ = true;
        return setGoal(Goal::Sell, machine, flat(machine->transform().position()));
    }
    return false;
}

// --- one decision ------------------------------------------------------------------------------

void CommonModePlayer::onStageChange() {
    const int id = currentStage();
    const std::string view = currentView();
    if (id == seenStage_ && view == seenView_) return;
    if (seenStage_ >= 0 && id != seenStage_)
        ended_.push_back({seenStage_, seenView_, frame_ - stageStartFrame_, int(refused_.size()), stageScaleLevel_});
    if (id != seenStage_) {
        stageStartFrame_ = frame_;
        refused_.clear();
        stageScaleLevel_ = 0;
        selling_ = false;
        goal_ = Goal::None;
        trace("stage " + std::to_string(id) + " on " + view);
    }
    seenStage_ = id;
    seenView_ = view;
}

void CommonModePlayer::think() {
    ++frame_;
    onStageChange();
    stageScaleLevel_ = std::max(stageScaleLevel_, mgrGame::getHoleRealScaleLevel());
    if (tapUntil_ >= 0) {
        if (frame_ >= tapUntil_ && !finger_.changedThisFrame()) {
            finger_.end();
            tapUntil_ = -1;
        }
        return;
    }
    if (finger_.changedThisFrame()) return;
    lookAtScreen();
    if (closePopups() || buyUpgrades()) return;
    auto* s = stage();
    if (!s || !s->currStageViewObject || s->bMovingToNext || s->bLoadingCurrStageView || s->isPaused()) {
        if (steering_) releaseStick();
        return;
    }
    glm::vec2 target;
    if (!chooseTarget(target)) {
        if (steering_) releaseStick();
        return;
    }
    // Stuck: the hole has not moved for a while although steered.
    auto* role = s->mainRole.get();
    const glm::vec2 here = role ? flat(role->transform().position()) : glm::vec2(0.0f);
    if (steering_ && glm::distance(here, lastPos_) < 0.005f) {
        if (++stuckFrames_ > 20 && frame_ >= detourUntil_) {
            const glm::vec2 d = glm::normalize(target - here + glm::vec2(1e-4f));
            detourDir_ = (frame_ / 7) % 2 ? glm::vec2(-d.y, d.x) : glm::vec2(d.y, -d.x);
            detourUntil_ = frame_ + 40;
            stuckFrames_ = 0;
            
        }
    } else {
        stuckFrames_ = 0;
    }
    lastPos_ = here;
    steerTo(target);
}

// --- reports -----------------------------------------------------------------------------------

std::string CommonModePlayer::leftOnStage() const {
    auto* s = stage();
    auto* hole = s ? s->holeReal() : nullptr;
    auto* view = s ? s->currStageViewObject.get() : nullptr;
    if (!hole || !view) return "no stage view";
    std::ostringstream out;
    int left = 0, neverFit = 0, points = 0;
    std::map<std::string, int> sizes;
    for (auto* p : view->getComponentsInChildren<EatableObjectScript>(false)) {
        if (p->bEated) continue;
        ++left;
        points += p->iEatType;
        if (!fits(*p)) {
            ++neverFit;
            char size[32];
            std::snprintf(size, sizeof size, "%.2f", p->transform().lossyScale().x);
            ++sizes[size];
        }
    }
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    out << left << " props left (" << points << " points), " << neverFit << " never fit the hole (scale level "
        << mgrGame::getHoleRealScaleLevel() << ", hole size " << hole->transform().lossyScale().x << ")";
    for (const auto& [size, n] : sizes) out << "; " << n << " of size " << size;
    out << "; eaten " << hole->getEatedPercent() << "%";
    if (row) out << " of the row's " << row->showNextWordEatedPercent << "% for the letters";
    out << "; money " << mgrGame::getPlayerItemMoney().pirce << mgrGame::getPlayerItemMoney().unit;
    return out.str();
}

void CommonModePlayer::trace(const std::string& line) {
    trace_.push_back(std::to_string(frame_) + ": " + line);
    if (trace_.size() > 40) trace_.erase(trace_.begin());
}

std::string CommonModePlayer::recentTrace() const {
    std::string out;
    for (const auto& l : trace_) out += l + "\n";
    return out;
}

} // namespace play_test
