// QKAdvAD: the handle of one level of an ad request, over its delegate
// (QKAdvDelegate). Whoever creates a level keeps its handle, sets the observers it
// needs and shows it.
//
//   QKAdvAD ad = slot->createAdvAD(item);
//   ad.onReward([](int count) { ... });
//   ad.onClose([](bool byUser) { ... });
//   ad.show(QKAdvEnum::RewardType::show);
#pragma once
#include "qksdk/Base/Ad/QKAdvDelegate.h"

#include <memory>

namespace QKSDK::Base::Ad {

class QKAdvAD {
public:
    using Callback = QKAdvDelegate::ObserverCallback;
    using ErrCallback = QKAdvDelegate::ErrCallback;
    using CloseCallback = QKAdvDelegate::CloseCallback;
    using RewardCallback = QKAdvDelegate::RewardCallback;

    QKAdvAD() = default;
    explicit QKAdvAD(QKAdvDelegate::Ptr d) : dele(std::move(d)) {}

    QKAdvDelegate::Ptr dele;

    // The handle of a choice level (slot, scheme, template): a delegate for the request
    // whose only action is show, which runs the level's openAdv. The delegate holds the
    // level, so a request finishes on the level it started with.
    template <class Level>
    static QKAdvAD forLevel(std::shared_ptr<Level> level, const std::shared_ptr<QKAdvItem>& advItem) {
        return QKAdvAD(std::make_shared<QKAdvDelegate>(
            advItem, [level](const QKAdvDelegate::Ptr& d) { level->openAdv(d); }, nullptr, nullptr));
    }

    void show(QKAdvEnum::RewardType type) {
        if (dele) dele->show(type);
    }
    void close(bool isUserClose) {
        if (dele) dele->close(isUserClose);
    }
    void click() {
        if (dele) dele->click();
    }
    void onShow(Callback cb) {
        if (dele) dele->onShow = std::move(cb);
    }
    void onClick(Callback cb) {
        if (dele) dele->onClick = std::move(cb);
    }
    void onError(ErrCallback cb) {
        if (dele) dele->onError = std::move(cb);
    }
    void onClose(CloseCallback cb) {
        if (dele) dele->onClose = std::move(cb);
    }
    void onReward(RewardCallback cb) {
        if (dele) dele->onReward = std::move(cb);
    }
    void bindSupDele(const QKAdvDelegate::Ptr& sup) {
        if (dele) dele->bindSupDele(sup);
    }
    bool isReward() const { return dele && dele->isReward(); }
    std::vector<Tools::QKError> errStack() const { return dele ? dele->errStack() : std::vector<Tools::QKError>{}; }
    void destroy() {
        if (dele) dele->destroy();
        dele.reset();
    }
};

} // namespace QKSDK::Base::Ad
