// mgrGuide: start, resume, create and finish of the tutorial guides, the finished set
// and its chain walks.
#include "progress/guide/mgrGuide.h"

#include "progress/ProgressPanels.h"
#include "progress/ProgressStatistics.h"
#include "progress/ProgressSupport.h"

#include "services/statistics/GameStatistics.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/timer/Timer.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace sup = progress::support;
using ojson = nlohmann::ordered_json;

// Each id is stored as its own value, but isFinished looks at the keys alone.
progress::OrderedDict<std::string, std::string> mgrGuide::finishedGuideIds;
// Set as soon as a guide is accepted, so isGuiding is already true while the guide still waits for
// its node or events.
std::optional<std::string> mgrGuide::curExecutingGuideId;
bool mgrGuide::bStartGuide = false;
bool mgrGuide::bWaittingFinishEvent = false;
// A name can be absent (never registered) or present with an empty handle (unregistered or gone);
// both count as not alive.
std::map<std::string, mgrGuide::NodeHandle> mgrGuide::bindedGuideNode;
// Serves two phases: before creation it is tested against preEventId, afterwards against
// finishEventId. createGuide clears it in between, so one report cannot count for both.
progress::OrderedDict<std::string, std::string> mgrGuide::finisedEventIds;
kestle::Handle<PanelBase> mgrGuide::guideMaskDialog;

KESTLE_COMPONENT(mgrGuide) {}

namespace {

// Guides run one after another in the current chain, from the guide the game started.
// A nextId that comes back to one of them ends the chain instead of repeating it.
std::set<std::string> g_chainVisited;
bool g_warnedNoPanel = false;

void info(const std::string& text) { kestle::Log::info(text); }

bool defaultUnlock() { return db::cop_db::b_defaultUnlock == 1; }

bool nodeAlive(const std::string& name) {
    auto it = mgrGuide::bindedGuideNode.find(name);
    return it != mgrGuide::bindedGuideNode.end() && static_cast<bool>(it->second);
}

// The id of a message payload: text, or nothing for another payload.
std::optional<std::string> eventIdOf(const std::any& data) {
    // any_cast matches the exact type, so other text types such as string_view give nothing. In
    // the next line `*c` is the text pointer itself: a null pointer is turned away, while ""
    // passes as an empty id.
    if (auto* s = std::any_cast<std::string>(&data)) return *s;
    if (auto* c = std::any_cast<const char*>(&data); c && *c) return std::string(*c);
    return std::nullopt;
}

} // namespace

// A function-local static is built on first use, so an opener can be installed even during static
// initialisation elsewhere.
mgrGuide::PanelOpener& mgrGuide::panelOpener() {
    static PanelOpener opener;
    return opener;
}

// --- behaviour and record ---------------------------------------------------------------

void mgrGuide::onBegin() {
    // State is static and outlives the component, so it is cleared here. Nodes registered and
    // events reported before this call are lost; screens must register after it.
    curExecutingGuideId.reset();
    bStartGuide = false;
    bWaittingFinishEvent = false;
    bindedGuideNode.clear();
    finisedEventIds.clear();
    g_chainVisited.clear();
    loadRecord();
    QKEventDispatcher::RegisterEvent(MSG_GUIDE_EVENT, this, [](const std::any& data) {
        auto id = eventIdOf(data);
        if (!id) {
            kestle::Log::warning("mgrGuide: MSG_GUIDE_EVENT without an event id, ignored");
            return;
        }
        onGuideEvent(*id);
    });
    ViewServiceHooks::isGuideAllFinished = [] { return isAllGuideFinished(); };
    ViewServiceHooks::isGuideRunning = [] { return isGuiding(); };
    // Every statistics event carries whether a guide runs.
    GameStatistics::setGuideProbe([] { return isGuiding(); });
}

// Undoes what onBegin installed. The static guide state stays as it is until the next onBegin or
// reset.
void mgrGuide::onRemoved() {
    QKEventDispatcher::RemoveEvent(this);
    ViewServiceHooks::isGuideAllFinished = nullptr;
    ViewServiceHooks::isGuideRunning = nullptr;
    GameStatistics::setGuideProbe(nullptr);
}

void mgrGuide::loadRecord() {
    finishedGuideIds.clear();
    bool read = sup::loadSave(SAVE_KEY, "mgrGuide.loadRecord error", [](const std::string& text) {
        ojson o = ojson::parse(text);
        if (!o.is_object()) throw std::runtime_error("the finished guides are not a JSON object");
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Throwing hands the problem to loadSave, which logs it and keeps the text aside.
            if (!it->is_string()) throw std::runtime_error("guide " + it.key() + " is not mapped to a text");
            finishedGuideIds.set(it.key(), it->get<std::string>());
        }
    });
    // Drops entries stored before a failure: {"1":"1","2":5} sets guide 1 and then throws on 2,
    // and must leave an empty set, not half a record.
    if (!read) finishedGuideIds.clear();
}

void mgrGuide::saveRecord() {
    ojson o = ojson::object();
    for (const auto& [k, v] : finishedGuideIds) o[k] = v;
    sup::writeSave(SAVE_KEY, o.dump());
}

// --- queries and small operations -------------------------------------------------------

bool mgrGuide::isFinished(const std::string& guideId) {
    if (defaultUnlock()) return true;
    return finishedGuideIds.contains(guideId);
}

// Dispatches at once, so the current guide may be created or finished, and the next one started,
// before this returns.
void mgrGuide::sendGuideMsg(const std::string& id) { QKEventDispatcher::DispatchEventImm(MSG_GUIDE_EVENT, id); }

void mgrGuide::registerGuideNode(const std::string& name, const NodeHandle& node) {
    // Must be read before the handle is replaced. Registering again over a living node only swaps
    // the handle; a resume is tried when the name had no living node.
    bool hadNode = nodeAlive(name);
    bindedGuideNode[name] = node;
    if (!hadNode) tryResumeGuide();
}

void mgrGuide::unregisterGuideNode(const std::string& name) { bindedGuideNode[name] = NodeHandle{}; }

void mgrGuide::closeMask() {
    // The member is emptied before close runs, so a call that comes back into closeMask during the
    // close finds nothing to close twice.
    auto panel = guideMaskDialog.lock();
    guideMaskDialog.reset();
    if (panel) panel->close(true);
}

// Abandons the current guide: it is not recorded as finished, sends no complete event and does not
// start its nextId.
void mgrGuide::endGuide() {
    closeMask();
    curExecutingGuideId.reset();
    bStartGuide = false;
    bWaittingFinishEvent = false;
    finisedEventIds.clear();
}

// --- start, resume, create ----------------------------------------------------------------

void mgrGuide::startGuide(const std::string& guideId, bool bForce) { startGuideImpl(guideId, bForce, false); }

void mgrGuide::startGuideImpl(const std::string& guideId, bool bForce, bool fromChain) {
    if (defaultUnlock()) return;
    info("调用引导:" + guideId);
    // Tested before bForce, so forcing a guide that is already finished leaves the running one
    // alone.
    if (isFinished(guideId)) {
        info("引导已完成:" + guideId + ",请勿重复触发!");
        return;
    }
    if (bForce) endGuide();
    // Without bForce the request is dropped, not queued; the caller has to ask again once the
    // current guide has ended.
    if (curExecutingGuideId) {
        info("正在执行新手引导" + *curExecutingGuideId);
        return;
    }
    auto row = db::guide_db(guideId);
    if (!row) {
        // A guide the table does not have would stay current for ever and hold back
        // every other guide (and the ads that wait for guides to end).
        kestle::Log::error("mgrGuide: no guide row " + guideId + ", not started");
        return;
    }
    // Set before the waiting checks below, because registerGuideNode and onGuideEvent resume
    // whatever guide is current.
    curExecutingGuideId = guideId;
    // A direct start opens a new chain. A chained start keeps the set, to which finishCurrentGuide
    // has already added this id.
    if (!fromChain) g_chainVisited = {guideId};

    if (!row->bindNodeName.empty()) {
        auto it = bindedGuideNode.find(row->bindNodeName);
        if (it == bindedGuideNode.end()) {
            info("当前引导" + guideId + "所需要的绑定节点尚未注册, 等待...");
            return;
        }
        if (!it->second) {
            info("当前引导" + guideId + "所需要的绑定节点已失效, 等待...");
            return;
        }
    }
    // Events reported while no guide was current are recorded too, so a preceding event may have
    // come in before startGuide was called.
    for (const auto& pre : row->preEventId) {
        if (!finisedEventIds.contains(pre)) {
            info("当前引导的前置事件尚未完成:" + pre);
            return;
        }
    }
    createGuide();
}

// Repeats the waiting checks after a node or event has arrived. Unlike startGuideImpl it also
// requires the drag nodes to be alive.
void mgrGuide::tryResumeGuide() {
    if (!curExecutingGuideId || bStartGuide) return;
    const std::string id = *curExecutingGuideId;
    auto row = db::guide_db(id);
    if (!row) return;
    // A guide without a node waits for its preceding events only; it resumes on them
    // like one with a node, rather than staying current for ever.
    if (!row->bindNodeName.empty() && !nodeAlive(row->bindNodeName)) {
        info("尝试恢复失败" + id + ":" + row->bindNodeName + "所需要的绑定节点尚未注册");
        return;
    }
    for (const auto& drag : row->dragNodeName) {
        if (!nodeAlive(drag)) {
            info("尝试恢复失败" + id + ":" + drag + "所需要的拖动绑定节点尚未注册");
            return;
        }
    }
    for (const auto& pre : row->preEventId) {
        if (!finisedEventIds.contains(pre)) {
            info("当前引导的前置事件尚未完成" + pre);
            return;
        }
    }
    createGuide();
}

void mgrGuide::createGuide() {
    if (bStartGuide || !curExecutingGuideId) return;
    // A copy, since listeners of the start event may reset or replace the current id, and the
    // comparison after the dispatch needs the old one.
    const std::string id = *curExecutingGuideId;
    auto row = db::guide_db(id);
    if (!row) return;
    // Raised before any event goes out, so a node registered or an event reported by a listener
    // cannot create the same guide a second time.
    bStartGuide = true;
    // Cleared before the start event is sent, so finishing events reported by its listeners are
    // kept.
    finisedEventIds.clear();
    info("创建新手引导:" + id);

    if (row->statisPoint != 0) ProgressStatistics::statisCommonEvent(std::to_string(row->statisPoint), "0", "0");
    if (!row->startGuideEvent.empty()) {
        QKEventDispatcher::DispatchEventImm(row->startGuideEvent);
        // A listener of the start event may have ended or replaced the guide.
        if (curExecutingGuideId != id || !bStartGuide) return;
    }

    PanelGuideContext ctx;
    if (!row->bindNodeName.empty()) {
        auto it = bindedGuideNode.find(row->bindNodeName);
        if (it != bindedGuideNode.end()) ctx.target = it->second;
    }
    if (!row->dragNodeName.empty()) {
        // startGuide does not wait for drag nodes: one not registered yet is an empty
        // handle in its place, which the overlay leaves out of its frame.
        ctx.dragTargets.emplace();
        for (const auto& drag : row->dragNodeName) {
            auto it = bindedGuideNode.find(drag);
            ctx.dragTargets->push_back(it != bindedGuideNode.end() ? it->second : NodeHandle{});
        }
    }
    ctx.extraArena = static_cast<float>(row->nodeExtArena);
    ctx.content = row->tipContent;
    ctx.widget = {static_cast<float>(row->tipWidgetX), static_cast<float>(row->tipWidgetY)};
    ctx.type = static_cast<E_GUIDE_MASK_TYPE>(row->tipStyle);
    ctx.tipDelayTime = static_cast<float>(row->tipDelayTime);
    ctx.bScene = row->bScene;
    ctx.maskType = static_cast<E_GUIDE_MASK_TYPE>(row->maskType);

    // A guide with neither a living target nor a tip opens no overlay, yet still waits for its
    // finishing events.
    if (ctx.target || !ctx.content.empty()) {
        info("打开mask弹框:" + id);
        if (auto& open = panelOpener()) {
            guideMaskDialog = open(ctx);
        } else if (ProgressPanels::isRegistered(PANEL_GUIDE)) {
            // Opened by class name; the overlay is then the open panel of that name.
            ProgressPanels::openPanel(PANEL_GUIDE, ctx);
            guideMaskDialog = Director::findPanelByName(PANEL_GUIDE);
        } else if (!g_warnedNoPanel) {
            g_warnedNoPanel = true;
            kestle::Log::warning("mgrGuide: no guide overlay panel is installed; guides run without it");
        }
    }

    if (!row->soundId.empty()) {
        std::string sound = row->soundId;
        // The sound follows the tip's delay. The id is captured by value because the callback runs
        // after this function has returned.
        if (ctx.tipDelayTime > 0) Timer::callLater(ctx.tipDelayTime, [sound] { mgrSound::playSoundById(sound); });
        else mgrSound::playSoundById(sound);
    }
    // Set last, so events reported during creation are recorded but cannot finish the guide
    // halfway through; the finishing check runs with the next event.
    bWaittingFinishEvent = true;
}

// --- events and finishing -----------------------------------------------------------------

void mgrGuide::onGuideEvent(const std::string& eventId) {
    finisedEventIds.set(eventId, eventId);
    // A current guide that is not created yet waits for its node or preceding events:
    // this event may be the one it needs.
    if (curExecutingGuideId && !bStartGuide) {
        tryResumeGuide();
        return;
    }
    if (!bWaittingFinishEvent || !curExecutingGuideId) return;
    const std::string id = *curExecutingGuideId;
    auto row = db::guide_db(id);
    if (!row) return;
    // All finishing events must be in, in whatever order. With "a" and "b" listed, the first to
    // arrive only logs and the second finishes the guide. With an empty list, the next event of
    // whatever id finishes it.
    for (const auto& fin : row->finishEventId) {
        if (!finisedEventIds.contains(fin)) {
            info("尝试完成引导:" + id + "事件" + fin + "尚未完成!");
            return;
        }
    }
    finishCurrentGuide();
}

// Needs a current guide, which onGuideEvent has checked. The state is cleared before the complete
// event goes out, so its listeners see no guide running and may start one.
void mgrGuide::finishCurrentGuide() {
    const std::string id = *curExecutingGuideId;
    auto row = db::guide_db(id);
    closeMask();
    curExecutingGuideId.reset();
    bStartGuide = false;
    bWaittingFinishEvent = false;
    finisedEventIds.clear();
    if (!row) return;
    // A guide without bSave leaves no record and can be started again.
    if (row->bSave) {
        finishedGuideIds.set(id, id);
        saveRecord();
    }
    // If a listener starts another guide here, the chained start below finds it running and is
    // dropped.
    if (!row->completeGuideEvent.empty()) QKEventDispatcher::DispatchEventImm(row->completeGuideEvent);
    if (row->nextId.empty()) return;
    // With 1 leading to 2 and 2 back to 1, the chain ends when 2 finishes. This also stops loops
    // of guides without bSave, which isFinished would not catch.
    if (g_chainVisited.count(row->nextId)) {
        kestle::Log::error("mgrGuide: guide " + id + " leads back to guide " + row->nextId + "; the chain ends here");
        return;
    }
    g_chainVisited.insert(row->nextId);
    // If the next guide is already finished, startGuideImpl returns and the chain stops there; it
    // does not skip ahead to a later guide.
    startGuideImpl(row->nextId, false, true);
}

// --- chain walks ----------------------------------------------------------------------------

std::vector<std::string> mgrGuide::chainOf(const std::string& guideId) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::string id = guideId;
    while (!id.empty()) {
        auto row = db::guide_db(id);
        if (!row) break;
        // insert reports false for an id already walked: 5 to 6 and back to 5 returns {5, 6}.
        if (!seen.insert(id).second) {
            kestle::Log::error("mgrGuide: the chain from guide " + guideId + " comes back to guide " + id);
            break;
        }
        out.push_back(id);
        id = row->nextId;
    }
    return out;
}

// Covers the given guide and those after it, not earlier ones in the chain. A guide currently
// running is not touched.
void mgrGuide::resetGuide(const std::string& guideId) {
    for (const auto& id : chainOf(guideId)) finishedGuideIds.erase(id);
    saveRecord();
}

// Records the whole rest of the chain regardless of bSave and sends no complete events.
void mgrGuide::forceFinishGuide(const std::string& guideId) {
    for (const auto& id : chainOf(guideId)) finishedGuideIds.set(id, id);
    saveRecord();
}

// Clears memory only: the saved record stays, and an open overlay is let go without being closed.
void mgrGuide::reset() {
    finishedGuideIds.clear();
    curExecutingGuideId.reset();
    bStartGuide = false;
    bWaittingFinishEvent = false;
    bindedGuideNode.clear();
    finisedEventIds.clear();
    guideMaskDialog.reset();
    g_chainVisited.clear();
    g_warnedNoPanel = false;
    panelOpener() = nullptr;
}
