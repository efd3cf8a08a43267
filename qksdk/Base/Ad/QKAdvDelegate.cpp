/*
 * Implements the linked levels of an ad request. show() runs one level's action, close() and
 * click() search downwards for an action, and the setIs... reports climb through the weak upper
 * links, setting each flag before its observer runs so that nested reports stop. Callbacks are
 * copied before the call because they may replace or clear themselves.
 */
#include "qksdk/Base/Ad/QKAdvDelegate.h"

#include "qksdk/Tools/QKLog.h"

namespace QKSDK::Base::Ad {

using Tools::QKError;

QKAdvDelegate::QKAdvDelegate(std::shared_ptr<QKAdvItem> item, Callback show, Callback close, Callback click)
    : advItem(std::move(item)), closeCallback(std::move(close)), showCallback(std::move(show)),
      clickCallback(std::move(click)) {}

void QKAdvDelegate::show(QKAdvEnum::RewardType type) {
    if (!showCallback) return;
    rewardType = type;
    auto self = shared_from_this();
    auto cb = showCallback; // the callback may replace itself
    cb(self);
}

void QKAdvDelegate::close(bool userClose) {
    for (Ptr d = shared_from_this(); d; d = d->childDele_) {
        // Each level passed on the way down notes who closed it, for the onClose report that comes
        // back up.
        d->isUserClose = userClose;
        if (d->closeCallback) {
            auto cb = d->closeCallback;
            cb(d);
            return;
        }
    }
}

void QKAdvDelegate::click() {
    for (Ptr d = shared_from_this(); d; d = d->childDele_) {
        if (d->clickCallback) {
            auto cb = d->clickCallback;
            cb(d);
            return;
        }
    }
}

void QKAdvDelegate::bindSupDele(const Ptr& sup) {
    if (!sup) return;
    supDele_ = sup;
    // The child replaced here loses its upper link, so its late outcomes no longer reach sup.
    if (sup->childDele_ && sup->childDele_.get() != this) sup->childDele_->supDele_.reset();
    sup->childDele_ = shared_from_this();
}

// Sets the downward link only; sub reports to this level only once its own bindSupDele() has been
// called.
void QKAdvDelegate::bindSubDele(const Ptr& sub) {
    if (childDele_ && childDele_ != sub) childDele_->supDele_.reset();
    childDele_ = sub;
}

void QKAdvDelegate::rewardWalk(int count) {
    for (Ptr d = shared_from_this(); d && !d->isReward_; d = d->supDele()) {
        d->isReward_ = true;
        if (auto cb = d->onReward) cb(count);
    }
}

void QKAdvDelegate::setIsReward(bool value, int count) {
    if (value) rewardWalk(count);
}

void QKAdvDelegate::setIsShowed() {
    if (isShowed_) return;
    auto self = shared_from_this(); // observers may drop the chain's owner
    isShowed_ = true;
    if (auto cb = onShow) cb();
    if (auto sup = supDele()) sup->setIsShowed();
    // Runs after all levels above have reported the show, so observers get onShow before onReward.
    if (!childDele_ && rewardType == QKAdvEnum::RewardType::show) rewardWalk(1);
}

void QKAdvDelegate::setIsClicked() {
    if (isClicked_) return;
    auto self = shared_from_this();
    isClicked_ = true;
    if (auto cb = onClick) cb();
    if (auto sup = supDele()) sup->setIsClicked();
    if (!childDele_ && rewardType == QKAdvEnum::RewardType::click) rewardWalk(1);
}

void QKAdvDelegate::setIsSkiped() {
    for (Ptr d = shared_from_this(); d && !d->isSkiped_; d = d->supDele()) d->isSkiped_ = true;
}

void QKAdvDelegate::setIsClosed(bool value, int count) {
    if (!value) return;
    for (Ptr d = shared_from_this(); d && !d->isClosed_; d = d->supDele()) {
        d->isClosed_ = true;
        // Rewards the whole chain before the first onClose, so close observers can already read
        // isReward(). A skip must be reported before the close to withhold this reward.
        if (!d->childDele_ && d->rewardType == QKAdvEnum::RewardType::CloseNotSkip && !d->isSkiped_)
            d->rewardWalk(count);
        if (auto cb = d->onClose) cb(d->isUserClose);
    }
}

void QKAdvDelegate::setIsFail() {
    for (Ptr d = shared_from_this(); d && !d->isfail_;) {
        d->isfail_ = true;
        // The first level with an observer ends the climb; going further up is then left to that
        // observer. Without one, the errors are appended to the level above, so one error here and
        // one there make two.
        if (auto cb = d->onError) {
            auto errs = d->errList_; // the observer may add to this level again
            cb(errs);
            return;
        }
        Ptr sup = d->supDele();
        if (!sup) return;
        sup->addError(std::nullopt, &d->errList_);
        d = sup;
    }
}

void QKAdvDelegate::addError(const std::optional<QKError>& err, const std::vector<QKError>* errs) {
    if (err) {
        Tools::QKLog::logInfo(TAG, err->toString());
        errList_.push_back(*err);
    }
    if (errs) errList_.insert(errList_.end(), errs->begin(), errs->end());
}

void QKAdvDelegate::destroy() {
    supDele_.reset();
    onShow = nullptr;
    onClick = nullptr;
    onError = nullptr;
    onClose = nullptr;
    onReward = nullptr;
    // Goes down the chain, so observers at lower levels are released too, even if a lower delegate
    // is held elsewhere.
    if (childDele_) childDele_->destroy();
    childDele_.reset();
}

} // namespace QKSDK::Base::Ad
