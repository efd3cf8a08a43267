/*
 * Takes an ad object through load, show and close, and turns the channel's qk_ reports into states
 * of the request it serves. A request comes in through the handle from createAdvAD(); openAdv()
 * either refuses it or makes its delegate dele_, to which the later reports go. Ordinary objects
 * load when asked to show, while preload objects load ahead and again after a close or failure.
 * The flags isloading_, isLoaded_ and isPlaying_ decide which reports count and whether a request
 * is accepted.
 */
#include "qksdk/Base/Ad/QKAdvObjectBase.h"

#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/Ad/QKAdvStatisReport.h"
#include "qksdk/Base/QKCmd.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"

namespace QKSDK::Base::Ad {

using Tools::QKError;
using Tools::QKLog;
using S = QKAdvEnum::StatisType;

// The new object gets its full name and load type before the caller sees it. Null comes back when
// the class has no construct function or that function gives no object.
std::shared_ptr<QKAdvObjectBase> QKAdvObjectClass::create(const std::string& arg, int requestedLoadType) const {
    if (!construct) return nullptr;
    auto obj = construct(arg);
    if (obj) obj->settle(fullName, requestedLoadType);
    return obj;
}

void QKAdvObjectBase::settle(const std::string& fullName, int requested) {
    fullClassName_ = fullName;
    const int supported = support_loadType();
    // Only an object that supports both types follows the request: with the preload bit set it
    // becomes preload, otherwise ordinary. An object with a single type keeps it whatever was
    // requested.
    if ((supported & QKAdvEnum::ordinary) && (supported & QKAdvEnum::preload))
        loadType_ = (requested & QKAdvEnum::preload) ? QKAdvEnum::preload : QKAdvEnum::ordinary;
    else
        loadType_ = static_cast<QKAdvEnum::LoadType>(supported);
}

void QKAdvObjectBase::clickAdv() { QKLog::logInfo(TAG, "clickAdv"); }

QKAdvObjectBase::Json QKAdvObjectBase::requestData() const {
    return dele_ && dele_->advItem ? dele_->advItem->advData : Json::object();
}

// ---- framework side -----------------------------------------------------------------

QKAdvAD QKAdvObjectBase::createAdvAD(const std::shared_ptr<QKAdvItem>& advItem) {
    // The object outlives requests and holds their leaf delegate: the actions hold it weakly.
    std::weak_ptr<QKAdvObjectBase> weak = weak_from_this();
    auto show = [weak](const QKAdvDelegate::Ptr& d) {
        QKLog::logInfo(TAG, "show");
        if (auto self = weak.lock()) self->openAdv(d);
    };
    auto close = [weak](const QKAdvDelegate::Ptr& d) {
        if (auto self = weak.lock()) self->closeAD(d);
    };
    auto click = [weak](const QKAdvDelegate::Ptr&) {
        QKLog::logInfo(TAG, "click");
        if (auto self = weak.lock()) self->clickAdv();
    };
    return QKAdvAD(std::make_shared<QKAdvDelegate>(advItem, show, close, click));
}

void QKAdvObjectBase::closeAD(const QKAdvDelegate::Ptr& d) {
    QKLog::logInfo(TAG, "close");
    if (!d) return;
    // A close the game asks for is never a completed view: the leaf is marked skipped
    // before anything closes, so a close-rewarded video gives no reward and the request
    // ends as closed (also when the channel reports its close from inside closeAdv).
    if (!d->isClosed()) d->setIsSkiped();
    if (dele_ != d) {
        // This object is not serving that request (it failed here, or another request
        // has the object now): end the request's leaf without touching the channel's ad.
        d->setIsClosed(true, 1);
        return;
    }
    closeAdv();
    // If the channel reported its close from inside closeAdv(), the leaf is closed by now and must
    // not be reported again. dele_ is compared anew each time, because a callback of the close may
    // have put another request on this object, and that one has to stay.
    if (dele_ == d && !d->isClosed()) qk_didClosed(1);
    if (dele_ == d) dele_.reset();
}

void QKAdvObjectBase::failRequest(const QKAdvDelegate::Ptr& d, const std::string& errMsg,
                                  const std::string& statisText) {
    auto held = dele_;
    dele_ = d; // the report names the request that was refused
    reportAdvLog(S::failed, statisText, "");
    dele_ = held;
    // The delegate is told only after dele_ is back on the request being served, since its failure
    // may set off callbacks that use this object.
    d->addError(QKError(0, errMsg, fullClassName_ + "_" + arg));
    d->setIsFail();
}

void QKAdvObjectBase::openAdv(const QKAdvDelegate::Ptr& d) {
    if (!d) return;
    {
        // Reported before the checks, so refused requests count as well. dele_ is only borrowed
        // for the report, as the object may be serving another request.
        auto held = dele_;
        dele_ = d;
        reportAdvLog(S::branchAdvRequest, "", "");
        dele_ = held;
    }
    if (!configSuccess_) return failRequest(d, "该广告对象未初始化好", "广告对象未初始化好");
    if (isPlaying_) return failRequest(d, "该广告对象正在播放中", "该广告对象正在播放中");
    if (!QKAdvManager::isAllowPlay(advType()))
        return failRequest(d, "该广告对象暂时不允许播放", "该广告对象暂时不允许播放");
    if (loadType_ == QKAdvEnum::ordinary) {
        dele_ = d;
        isPlaying_ = true;
        if (isReady()) {
            playAdv(requestData());
        } else {
            // Set before loadAdv(), which may report its result before it returns:
            // qk_loadSuccess() shows the ad only when loadWillShow_ and isPlaying_ are both set.
            loadWillShow_ = true;
            loadAdv();
        }
        return;
    }
    if (loadType_ == QKAdvEnum::preload && isLoaded_) {
        dele_ = d;
        isPlaying_ = true;
        playAdv(requestData());
        return;
    }
    // A preload object without a loaded ad refuses at once instead of making the request wait. The
    // last load error serves as the reason when it has a text.
    const std::string text = loadError_ && loadError_->errMsg() ? *loadError_->errMsg() : "该广告对象未准备好";
    failRequest(d, text, text);
}

void QKAdvObjectBase::perload(bool delay) {
    if (isLoaded_ || isloading_) return;
    // Set at once even for a delayed load, so further calls during the wait do not schedule a
    // second one.
    isloading_ = true;
    if (!delay) {
        loadAdv();
        return;
    }
    // The object may be gone when the delay ends; the weak pointer then turns the late load into
    // nothing.
    std::weak_ptr<QKAdvObjectBase> weak = weak_from_this();
    Tools::QKTimer::callLater(RELOAD_DELAY_SECONDS, [weak] {
        if (auto self = weak.lock()) self->loadAdv();
    });
}

void QKAdvObjectBase::setIsLoaded(bool loaded, bool delay) {
    isLoaded_ = loaded;
    if (loaded) return;
    // For an ordinary object false turns back into true: openAdv() asks isReady() there and does
    // not look at this flag. A preload object starts its next load.
    if (loadType_ == QKAdvEnum::preload) perload(delay);
    else if (loadType_ == QKAdvEnum::ordinary) isLoaded_ = true;
}

void QKAdvObjectBase::reloadLater() {
    if (loadType_ == QKAdvEnum::preload) perload(true);
    else if (loadType_ == QKAdvEnum::ordinary) isLoaded_ = true;
}

void QKAdvObjectBase::setAdBaseConfigSuccess() {
    // A repeated report is ignored, so initAdv() runs at most once from here.
    if (adBaseConfigSuccess_) return;
    adBaseConfigSuccess_ = true;
    initAdv();
}

void QKAdvObjectBase::setConfigSuccess() {
    if (configSuccess_) return;
    configSuccess_ = true;
    // Cleared first, because perload() returns at once while the flag is true. Until
    // configSuccess_ is set, openAdv() refuses requests.
    isLoaded_ = false;
    if (loadType_ == QKAdvEnum::preload) perload(false);
    else if (loadType_ == QKAdvEnum::ordinary) isLoaded_ = true;
}

std::string QKAdvObjectBase::statisAdvType() const {
    switch (advType()) {
    case QKAdvEnum::AdvType::inter: return "interstitial";
    case QKAdvEnum::AdvType::embed: return "embedded";
    case QKAdvEnum::AdvType::intervideo: return "fullscreen";
    default: return QKAdvEnum::name(advType());
    }
}

void QKAdvObjectBase::reportAdvLog(QKAdvEnum::StatisType type, const std::string& failMsg,
                                   const std::string& showCount) {
    // A preload object can load while it serves no request; such a load posts nothing, as there is
    // no slot id or tag to name.
    if (!dele_ || !dele_->advItem) return;
    const QKAdvItem& item = *dele_->advItem;
    QKAdvStatisReport::post({QKAdvStatisReport::TYPE_NAME, advertiser(), statisAdvType(), QKAdvEnum::name(type),
                             failMsg, "", item.advId, item.tag, "", arg, "", "", showCount});
    try {
        nlohmann::ordered_json msg = {{"arg", arg}, {"type", QKAdvEnum::name(type)}, {"advType", QKAdvEnum::name(advType())}};
        Event::QKSDKEventDispatcher::getInstance().dispatchEvent(QKCmd::CMD_ADV_OBJECT_REPORT_MESSAGE, msg);
    } catch (...) {
        // A listener's failure must not break the ad flow.
    }
}

// ---- channel reports ------------------------------------------------------------------

void QKAdvObjectBase::qk_startLoad() {
    if (isloading_) return;
    isloading_ = true;
    reportAdvLog(S::loadAdvRequest, "", "");
}

void QKAdvObjectBase::qk_loadSuccess() {
    // A result counts only while a load is running. The flag is cleared below, so a second report
    // of the same load is dropped.
    if (!isloading_) return;
    loadError_.reset();
    isLoaded_ = true;
    isloading_ = false;
    reportAdvLog(S::loadAdvSuccess, "", "");
    if (loadWillShow_ && isPlaying_) {
        // Cleared before playing, so a later load success during this show does not start the ad
        // again.
        loadWillShow_ = false;
        playAdv(requestData());
    }
}

void QKAdvObjectBase::qk_loadFailed(const QKError& error) {
    if (!isloading_) return;
    loadError_ = error;
    isLoaded_ = false;
    isloading_ = false;
    reportAdvLog(S::loadAdvFailed, error.errMsg().value_or(""), "");
    // Has to follow the clearing of isloading_, since perload() does nothing while that flag is
    // set. A preload object tries again after RELOAD_DELAY_SECONDS.
    reloadLater();
    if (loadWillShow_ && isPlaying_) {
        loadWillShow_ = false;
        qk_showFailed(error);
    }
}

void QKAdvObjectBase::qk_showSuccess() {
    auto d = dele_;
    if (!d) return;
    // Only the first show of a request is posted. A video posts playStart here and its success at
    // the close; other types post success with count "1" right away.
    const bool wasShown = d->isShowed();
    if (!wasShown) {
        if (advType() == QKAdvEnum::AdvType::video) reportAdvLog(S::playStart, "", "");
        else reportAdvLog(S::success, "", "1");
    }
    d->setIsShowed();
}

void QKAdvObjectBase::qk_showFailed(const QKError& error) {
    auto d = dele_;
    if (!d) return;
    // The object is free again and its reload arranged before setIsFail() below, whose callbacks
    // may ask this object for another ad.
    isPlaying_ = false;
    if (!d->isfail()) reportAdvLog(S::failed, error.errMsg().value_or(""), "");
    isLoaded_ = false;
    reloadLater();
    d->addError(error);
    d->setIsFail();
}

void QKAdvObjectBase::qk_didClicked() {
    auto d = dele_;
    if (!d) return;
    if (!d->isClicked()) reportAdvLog(S::clicked, "", "");
    d->setIsClicked();
}

// Has to come before the close report: qk_didClosed() reads this mark to post a video as failed
// instead of completed.
void QKAdvObjectBase::qk_didSkip() {
    if (dele_) dele_->setIsSkiped();
}

void QKAdvObjectBase::qk_didClosed(int count) {
    isPlaying_ = false;
    loadWillShow_ = false;
    auto d = dele_;
    if (!d) return;
    // A video is judged at its close: skipped posts a failure, otherwise playCompletion and then
    // success with the count, so qk_didClosed(2) posts "2". The isClosed() test keeps a repeated
    // close report from posting again.
    if (advType() == QKAdvEnum::AdvType::video && !d->isClosed()) {
        if (d->isSkiped()) {
            reportAdvLog(S::failed, "跳过了广告", "");
        } else {
            reportAdvLog(S::playCompletion, "", "");
            reportAdvLog(S::success, "", std::to_string(count));
        }
    }
    isLoaded_ = false;
    if (loadType_ == QKAdvEnum::preload) perload(false);
    else if (loadType_ == QKAdvEnum::ordinary) isLoaded_ = true;
    // Told last, when isPlaying_ is false and a preload object has already begun its next load, so
    // callbacks of the close find the object ready to take a request.
    d->setIsClosed(true, count);
}

} // namespace QKSDK::Base::Ad
