/*
 * Turns a request for a slot id into a chain of ad handles and hands the chain's outcome back to
 * the caller. startWork() first fills the tables of ad object classes, then reads the show list
 * into templates and slots, and the counter keys are rebuilt from the same list. A request looks
 * up its slot, creates the chain and stays in playingADCache while the chain runs. Reward, close,
 * error and timeout meet in answer(), which runs the callback, while release() frees the slot id
 * as a separate step.
 */
#include "qksdk/Base/Ad/QKAdvManager.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Base/Ad/QKAdvExpManager.h"
#include "qksdk/Base/Ad/QKAdvManagerHost.h"
#include "qksdk/Base/Ad/QKAdvRecord.h"
#include "qksdk/Base/Ad/QKAdvStatisReport.h"
#include "qksdk/Base/QKConstant.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKLog.h"

#include <chrono>

namespace QKSDK::Base::Ad {

using Tools::QKError;
using Tools::QKLog;

namespace {

// The SDK manager's view of the ad manager.
class Host : public QKAdvManagerHost {
public:
    void startWork() override { QKAdvManager::startWork(); }
    void openAdv(const std::string& advId, const Json& advData, ItemCallback callback) override {
        QKAdvManager::openAdv(advId, advData, std::move(callback));
    }
    void closeAdv(const std::string& advId, bool isUserClose) override { QKAdvManager::closeAdv(advId, isUserClose); }
    void clickAdv(const std::string& advId) override { QKAdvManager::clickAdv(advId); }
    int getAdvPreloadState(const std::string& advId) override {
        return QKAdvManager::Instance().getAdvPreloadState(advId);
    }
};

// Joins the parts of a counter key: period "d", kind "tid", id "1001" and count "sc" give
// "dtid1001.sc".
std::string expKey(QKAdvEnum::DateExp period, const char* kind, const std::string& id, QKAdvEnum::CountExp c) {
    std::string key = QKAdvEnum::name(period);
    key += kind;
    key += id;
    key += '.';
    key += QKAdvEnum::name(c);
    return key;
}

} // namespace

QKAdvManager::QKAdvManager() : initTime(kestle::Clock::nowLocal()) {}

void QKAdvManager::Init() {
    QKLog::logInfo(TAG, "Init");
    // The listener captures no manager but looks it up on each event, so an event that arrives
    // after the instance was dropped does nothing. Being static, it is the same callback object
    // when a later instance registers it.
    static const auto listener = Event::QKEvent::makeCallBack([](Event::QKEvent&) {
        if (HasInstance()) Instance().copDidChange();
    });
    Event::QKSDKEventDispatcher::getInstance().addEventListener(QKCop::EVENT_DID_CHANGE, Event::QKEvent::PRIORITY_TWO,
                                                                listener);
}

// ---- static operations ---------------------------------------------------------------

void QKAdvManager::openAdv(const std::string& advId, const Json& advData, Callback callback) {
    Instance().openAdvForAdvId(advId, advData, std::move(callback));
}
void QKAdvManager::closeAdv(const std::string& advId, bool isUserClose) { Instance().closeAdvForAdvId(advId, isUserClose); }
void QKAdvManager::clickAdv(const std::string& advId) { Instance().clickAdvForAdvId(advId); }

void QKAdvManager::startWork() {
    // The class tables come first, because the templates built from the show list get a factory
    // that searches them. Calling copDidChange() here applies a list that is already present
    // without waiting for the change event.
    auto& self = Instance();
    self.creatAdvBase();
    self.copDidChange();
}

bool QKAdvManager::isAllowPlay(QKAdvEnum::AdvType advType) {
    using namespace std::chrono;
    const int64_t cd = QKAdvEnum::getLaunchCd(advType);
    if (cd <= 0) return true; // no cool-down, also in the very millisecond of the start
    // Time counts from the construction of the manager. With a cool-down of 5000 ms, 5000 ms
    // elapsed still refuse and 5001 allow.
    const auto elapsed = duration_cast<milliseconds>(kestle::Clock::nowLocal() - Instance().initTime).count();
    return elapsed > cd;
}

// One event raises two counters per period, one for the template and one for the ad type: a show
// of template 1001 as video touches "dtid1001.sc" and "datypevideo.sc" for the day. Keys missing
// from the list built by updateAdvExpKey() are not counted.
void QKAdvManager::updateExp(const std::string& templateId, QKAdvEnum::AdvType advType, QKAdvEnum::CountExp countExp) {
    auto& exps = QKAdvExpManager::Instance();
    const std::string& typeName = QKAdvEnum::name(advType);
    for (auto period : QKAdvEnum::ALL_DATE_EXPS) {
        exps.setStoreValue(expKey(period, "tid", templateId, countExp));
        exps.setStoreValue(expKey(period, "atype", typeName, countExp));
    }
}

std::vector<std::string> QKAdvManager::systemExpKeyArray() {
    std::vector<std::string> keys;
    keys.reserve(325);
    for (auto period : QKAdvEnum::ALL_DATE_EXPS)
        for (auto type : QKAdvEnum::ALL_ADV_TYPES)
            for (auto c : QKAdvEnum::ALL_COUNT_EXPS) keys.push_back(expKey(period, "atype", QKAdvEnum::name(type), c));
    return keys;
}

void QKAdvManager::installAsHost() { QKAdvManagerHost::setCurrent(std::make_shared<Host>()); }

void QKAdvManager::resetForTests() {
    // These settings are static and outlive the instances, so dropping the managers alone would
    // carry one test's observer, records and delays into the next.
    ResetInstanceForTests();
    QKAdvExpManager::ResetInstanceForTests();
    QKAdvBase::resetForTests();
    QKAdvStatisReport::observer = nullptr;
    QKAdvRecord::record.clear();
    requestTimeoutSeconds = 120.0f;
    QKAdvObjectBase::RELOAD_DELAY_SECONDS = 20.0f;
}

// ---- modules and objects ---------------------------------------------------------------

void QKAdvManager::creatAdvBase() {
    // All the tables are emptied together, so a second start leaves no class pointing at a module
    // of the former one.
    advObjectTypeToAdvBaseCache.clear();
    allAdvObjectTypeCache.clear();
    advModules_.clear();
    for (const auto& name : QKSdkManager::getAllAdvBaseTypes()) {
        auto module = QKAdvBase::createAdvType(name);
        if (!module) {
            QKLog::logError(TAG, "ad module class is not in the compiled table: " + name);
            continue;
        }
        advModules_.push_back(module);
        for (const auto& cls : module->getTypesFromAdvObject()) {
            // The simple name leads to the class, and the class's full name leads to its module.
            // If two modules offer the same simple name, the later one wins in the first table.
            allAdvObjectTypeCache[cls.name] = cls;
            advObjectTypeToAdvBaseCache[cls.fullName] = module;
        }
    }
}

// Two lookups lead from the simple name to the class and on to its module, which holds the object
// for this class and argument. Templates that name the same pair share that object, so loadType
// matters only for the call that creates it. Null means an unknown module name or a class that
// gave no object.
std::shared_ptr<QKAdvObjectBase> QKAdvManager::advObjectFor(const std::string& moduleName, const std::string& arg,
                                                            int loadType) {
    auto cls = allAdvObjectTypeCache.find(moduleName);
    if (cls == allAdvObjectTypeCache.end()) {
        QKLog::logWarning(TAG, "没有该广告模块 " + moduleName);
        return nullptr;
    }
    auto owner = advObjectTypeToAdvBaseCache.find(cls->second.fullName);
    if (owner == advObjectTypeToAdvBaseCache.end() || !owner->second) return nullptr;
    QKAdvBase& module = *owner->second;
    if (!module.boundObject(cls->second.fullName, arg)) {
        auto obj = cls->second.create(arg, loadType);
        if (!obj) {
            QKLog::logWarning(TAG, "ad object class gave no object: " + moduleName);
            return nullptr;
        }
        module.bindSubAdvObject(obj);
    }
    return module.boundObject(cls->second.fullName, arg);
}

// ---- show list -------------------------------------------------------------------------

void QKAdvManager::copDidChange() {
    // Each check returns before updateAdv() clears anything, so a missing or malformed list leaves
    // the former templates and slots in use.
    auto list = QKCop::GetJsonData(SHOW_LIST_KEY);
    if (!list || !list->is_object()) {
        QKLog::logWarning(TAG, "adv show list is null, please check");
        return;
    }
    auto templates = list->find("templates");
    if (templates == list->end() || !templates->is_object()) {
        QKLog::logWarning(TAG, "templates is null,please check");
        return;
    }
    auto slots = list->find("advSlots");
    if (slots == list->end() || !slots->is_object()) {
        QKLog::logWarning(TAG, "advSlots is null,please check");
        return;
    }
    updateAdv(*templates, *slots);
}

void QKAdvManager::updateAdv(const Json& templates, const Json& advSlots) {
    // Clearing drops only the references held by these caches. playingADCache is left alone, so
    // running requests keep their chains.
    advTemplateCache.clear();
    advSlotCache.clear();
    templateIds.clear();
    auto factory = [this](const std::string& module, const std::string& arg, int loadType) {
        return advObjectFor(module, arg, loadType);
    };
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        // The cache is asked before the entry is stored, which keeps an id from being listed twice
        // in templateIds.
        if (!advTemplateCache.count(it.key())) templateIds.push_back(it.key());
        advTemplateCache[it.key()] = std::make_shared<QKAdvTemplate>(it.key(), it.value(), factory);
    }
    // Gives null for an id without a template. The templates have to be cached before the slots
    // are built, since the slots receive this lookup.
    auto lookup = [this](const std::string& id) -> std::shared_ptr<QKAdvTemplate> {
        auto t = advTemplateCache.find(id);
        return t == advTemplateCache.end() ? nullptr : t->second;
    };
    for (auto it = advSlots.begin(); it != advSlots.end(); ++it) {
        auto slot = std::make_shared<QKAdvSlot>(it.key(), it.value(), lookup);
        advSlotCache[it.key()] = slot;
        // A sub id leads to the same slot object as the main id. If a sub id equals the key of
        // another slot, the entry later in the list takes it.
        for (const auto& sub : slot->subAids) advSlotCache[sub] = slot;
    }
    // Comes after the template loop, because the counter keys are made from templateIds.
    updateAdvExpKey();
}

void QKAdvManager::updateAdvExpKey() {
    std::vector<std::string> keys = systemExpKeyArray();
    // Five periods times five counts make 25 keys per template, so 4 templates add 100 to the keys
    // of the ad types.
    keys.reserve(keys.size() + templateIds.size() * 25);
    for (auto period : QKAdvEnum::ALL_DATE_EXPS)
        for (const auto& id : templateIds)
            for (auto c : QKAdvEnum::ALL_COUNT_EXPS) keys.push_back(expKey(period, "tid", id, c));
    QKAdvExpManager::updateExpKeys(std::move(keys));
}

// READY means that the id, or sub id, is in the current show list. No ad object is asked whether
// it has an ad loaded.
int QKAdvManager::getAdvPreloadState(const std::string& advId) const {
    return advSlotCache.count(advId) ? QKConstant::ADV_PRELOAD_STATE_READY : QKConstant::ADV_PRELOAD_STATE_NOAD;
}

// ---- requests --------------------------------------------------------------------------

void QKAdvManager::reportAdvTotalRequest(const QKAdvItem& item) {
    QKAdvStatisReport::post({QKAdvStatisReport::TYPE_NAME, "", "", QKAdvEnum::name(QKAdvEnum::StatisType::totalAdvRequest),
                             "", "", item.advId, item.tag, "", "", ""});
}

void QKAdvManager::answer(const std::shared_ptr<Request>& req) {
    // Exactly one answer per request: later outcomes of its chain are ignored.
    req->answered = true;
    if (req->timer) {
        req->timer->stop();
        req->timer.reset();
    }
    // The request is marked answered and its timer dropped before the callback runs, so a callback
    // that closes this ad or opens another finds the request finished. An empty callback is
    // allowed.
    if (auto cb = req->callback) cb(req->item);
}

// Kept apart from answer(), because a reward answers the request while the ad may still be on
// screen. The id then stays taken until the chain reports its close or an error.
void QKAdvManager::release(const std::string& advId, const std::shared_ptr<Request>& req) {
    // Only the request that holds the id may free it, never an older one finishing late.
    auto it = playingADCache.find(advId);
    if (it != playingADCache.end() && it->second == req) playingADCache.erase(it);
}

void QKAdvManager::onTimeout(const std::string& advId, const std::shared_ptr<Request>& req) {
    if (req->answered) return;
    QKLog::logWarning(TAG, "广告位【" + advId + "】 request had no outcome in time; answered as failed");
    req->item->openFail(QKError(0, TIMEOUT_MSG, "QKAdvManager"), {});
    // Freed before the callback, so the caller may ask for the same id again from inside it. The
    // close below comes last: by then the request is answered, and its close report can neither
    // answer twice nor free an id that a newer request holds.
    release(advId, req);
    answer(req);
    // Take the ad object off this request, so it can serve the next one.
    req->root.close(false);
}

void QKAdvManager::openAdvForAdvId(const std::string& advId, const Json& advData, Callback callback) {
    // A deep copy, so later changes of the caller's object do not reach the request.
    Json copy = Json::parse(advData.dump(-1, ' ', false, Json::error_handler_t::replace), nullptr, false);
    auto req = std::make_shared<Request>();
    // Invalid UTF-8 was replaced while dumping instead of throwing. Should the text still fail to
    // parse, the item carries null data, not a discarded value.
    req->item = std::make_shared<QKAdvItem>(advId, copy.is_discarded() ? Json() : copy);
    req->callback = std::move(callback);
    // Reported before the checks, so refused requests are counted as requests too.
    reportAdvTotalRequest(*req->item);

    // A refusal is answered before this method returns and leaves playingADCache untouched, so the
    // running request keeps its id. The check goes by the id asked for: two sub ids of one slot do
    // not block each other here.
    std::optional<std::string> refusal;
    auto slot = advSlotCache.find(advId);
    if (slot == advSlotCache.end()) refusal = "该广告位【" + advId + "】未配置广告";
    else if (playingADCache.count(advId)) refusal = "广告位【" + advId + "】已有广告请求中或正在展示";
    if (refusal) {
        req->item->openFail(QKError(0, *refusal, "QKAdvManager"), {});
        answer(req);
        return;
    }

    req->root = slot->second->createAdvAD(req->item);
    // The request owns the root handle, and the handle's callbacks refer back to the request. A
    // strong pointer in them would form a cycle that keeps both alive.
    std::weak_ptr<Request> weak = req;
    req->root.onReward([weak, advId](int count) {
        QKLog::logInfo(TAG, "onReward advId:" + advId + " count:" + std::to_string(count));
        auto r = weak.lock();
        // The first outcome wins: a reward that arrives after the timeout is dropped.
        if (!r || r->answered) return;
        r->item->actualShowCount = count;
        r->item->openSuccess(nullptr);
        Instance().answer(r);
    });
    req->root.onClose([weak, advId](bool isUserClose) {
        QKLog::logInfo(TAG, "onClose advId:" + advId + " isUserClose:" + (isUserClose ? "true" : "false"));
        auto r = weak.lock();
        if (!r) return;
        // The id is freed even when the request was answered before, which is how a rewarded ad
        // ends. Without a reward, the close goes on to fail the request.
        Instance().release(advId, r);
        if (r->answered) return;
        r->item->openFail(QKError(0, "广告已经关闭", ""), {});
        Instance().answer(r);
    });
    req->root.onError([weak, advId](const std::vector<QKError>& errs) {
        QKLog::logInfo(TAG, "onError advId:" + advId);
        auto r = weak.lock();
        if (!r) return;
        // As on a close, the id is freed before the callback runs. An error after a reward frees
        // the id but leaves the successful item unchanged.
        Instance().release(advId, r);
        if (r->answered) return;
        r->item->openFail(std::nullopt, errs);
        Instance().answer(r);
    });
    // Stored before show(), which may report an outcome before it returns. A failure reported from
    // inside show() has to find the entry to remove it; stored afterwards, the entry would stay
    // and block the id.
    playingADCache[advId] = req;
    req->root.show(QKAdvEnum::RewardType::show);

    // show() may have settled the request already, so only an open one gets a timer. A limit of
    // zero or less turns the timeout off. A reward stops the timer too, so an ad that stays open
    // after its reward does not time out.
    if (!req->answered && requestTimeoutSeconds > 0) {
        req->timer = Tools::QKTimer::callLater(requestTimeoutSeconds, [weak, advId] {
            if (auto r = weak.lock()) Instance().onTimeout(advId, r);
        });
    }
}

// Only passes the wish to the chain. The id is freed by the onClose or onError handler once the
// chain reports back, not here.
void QKAdvManager::closeAdvForAdvId(const std::string& advId, bool isUserClose) {
    auto it = playingADCache.find(advId);
    if (it == playingADCache.end()) {
        QKLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
        return;
    }
    auto req = it->second; // the close may free the id while it runs
    req->root.close(isUserClose);
}

void QKAdvManager::clickAdvForAdvId(const std::string& advId) {
    auto it = playingADCache.find(advId);
    if (it == playingADCache.end()) {
        QKLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
        return;
    }
    // The local copy keeps the request alive if the click leads to its end and the cache entry
    // goes away.
    auto req = it->second;
    req->root.click();
}

} // namespace QKSDK::Base::Ad
