// QKAdvDelegate: one level (slot, scheme, template or ad object) of an ad request's
// chain. Actions travel down (show runs the level's own work; close and click walk to
// the first level that has an action for them, in a complete chain the ad object) and
// outcomes travel up (shown, clicked, skipped, closed, failed, rewarded), each level
// offering observers to whoever created the level above it.
//
//   auto d = std::make_shared<QKAdvDelegate>(item, show, nullptr, nullptr);
//   d->bindSupDele(parent);          // d becomes parent's child
//   d->show(QKAdvEnum::RewardType::show);
//
// The reward rule sits at the leaf: "show" rewards when the leaf is shown, "click" when
// clicked, "CloseNotSkip" when it closes without a skip report. Each outcome flag goes
// from false to true once; repeated reports are ignored.
//
// Parents own their child (childDele); the link up (supDele) is weak, so a chain lives
// as long as its root is held. Callbacks run synchronously, possibly nested.
#pragma once
#include "qksdk/Base/Ad/QKAdvEnum.h"
#include "qksdk/Base/Ad/QKAdvItem.h"
#include "qksdk/Tools/QKError.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvDelegate : public std::enable_shared_from_this<QKAdvDelegate> {
public:
    static inline const std::string TAG = "QKAdvDelegate:";
    using Ptr = std::shared_ptr<QKAdvDelegate>;
    using Callback = std::function<void(const Ptr&)>;
    using ObserverCallback = std::function<void()>;
    using ErrCallback = std::function<void(const std::vector<Tools::QKError>&)>;
    using CloseCallback = std::function<void(bool isUserClose)>;
    using RewardCallback = std::function<void(int count)>;

    QKAdvDelegate(std::shared_ptr<QKAdvItem> advItem, Callback showCallback, Callback closeCallback,
                  Callback clickCallback);

    std::shared_ptr<QKAdvItem> advItem;
    ObserverCallback onShow;
    ObserverCallback onClick;
    ErrCallback onError;
    CloseCallback onClose;
    RewardCallback onReward;
    Callback closeCallback;
    Callback showCallback;
    Callback clickCallback;
    QKAdvEnum::RewardType rewardType = QKAdvEnum::RewardType::show;
    bool isUserClose = false;

    Ptr childDele() const { return childDele_; }
    Ptr supDele() const { return supDele_.lock(); }

    void show(QKAdvEnum::RewardType type);
    void close(bool userClose);
    void click();
    void bindSupDele(const Ptr& sup);
    void bindSubDele(const Ptr& sub);
    void unBindSupDele() { supDele_.reset(); }
    void setIsReward(bool value, int count);
    void destroy();

    bool isShowed() const { return isShowed_; }
    bool isClicked() const { return isClicked_; }
    bool isSkiped() const { return isSkiped_; }
    bool isClosed() const { return isClosed_; }
    bool isfail() const { return isfail_; }
    bool isReward() const { return isReward_; }
    void setIsShowed();
    void setIsClicked();
    void setIsSkiped();
    void setIsClosed(bool value, int count);
    void setIsFail();
    void addError(const std::optional<Tools::QKError>& err, const std::vector<Tools::QKError>* errs = nullptr);
    const std::vector<Tools::QKError>& errStack() const { return errList_; }

private:
    void rewardWalk(int count);

    Ptr childDele_;
    std::weak_ptr<QKAdvDelegate> supDele_;
    bool isShowed_ = false, isClicked_ = false, isSkiped_ = false, isClosed_ = false, isfail_ = false,
         isReward_ = false;
    std::vector<Tools::QKError> errList_;
};

} // namespace QKSDK::Base::Ad
