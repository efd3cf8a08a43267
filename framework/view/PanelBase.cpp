#include "framework/view/PanelBase.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "framework/view/Director.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Tween.h"

PanelBase::PanelBase() = default;
PanelBase::~PanelBase() = default;

void PanelBase::create(SuccessCallback callback) {
    makeFullScreen();
    if (bShowMask) {
        panelMask = std::make_shared<wexa::Graph>();
        addChildAt(panelMask, 0);
        panelMask->makeFullScreen();
        panelMask->drawRect(width(), height() + 60, 0, 0x00000000, 0x000000ff);
        panelMask->setAlpha(0);
        wexa::Tween::fade(*panelMask, panelMaskAlpha, 0.3f);
    }
    Director::addPanel(panelSelf());
    std::weak_ptr<PanelBase> weak = panelSelf();
    ViewBase::create([weak, callback](bool ok) {
        auto self = weak.lock();
        auto done = [callback, ok] {
            if (callback) callback(ok);
        };
        if (self && !self->isDisposed()) self->CustomDely(done);
        else done();
    });
}

void PanelBase::onCreate() {
    if (bResetRootNode) {
        setPivot(0.5f, 0.5f, true);
        if (auto* p = parent()) setXY(p->width() * 0.5f, p->height() * 0.5f);
        if (resNode) {
            resNode->setPivot(0.5f, 0.5f, true);
            resNode->setXY(width() * 0.5f, height() * 0.5f);
        }
        if (panelMask) {
            panelMask->setPivot(0.5f, 0.5f, true);
            panelMask->setXY(width() * 0.5f, height() * 0.5f);
        }
    }
    onWeight();
    onLoaded();
    if (bOpenAndCloseAnim) {
        std::weak_ptr<PanelBase> weak = panelSelf();
        onPanelOpenAnim([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed()) self->onOpenComplete();
        });
    } else {
        onOpenComplete();
    }
}

void PanelBase::onPanelOpenAnim(EmptyCallback onEnd) {
    if (resNode) {
        resNode->setScale(0, 0);
        resNode->setAlpha(0);
        wexa::Tween::scale(*resNode, {1, 1}, 0.4f)->setDelay(0.05f)->setEase(tween::Ease::OutBack);
        wexa::Tween::fade(*resNode, 1, 0.35f)->setDelay(0.05f)->setEase(tween::Ease::OutQuad);
    }
    Timer::callLater(0.46f, std::move(onEnd), Timer::Owner(this));
}

void PanelBase::onPanelCloseAnim(EmptyCallback onEnd) {
    if (resNode) {
        wexa::Tween::scale(*resNode, {0, 0}, 0.2f)->setEase(tween::Ease::OutQuad);
        wexa::Tween::fade(*resNode, 0, 0.2f)->setEase(tween::Ease::OutQuad);
    }
    Timer::callLater(0.2f, std::move(onEnd), Timer::Owner(this));
}

void PanelBase::onFocus(bool focus) { isFocus = focus; }

void PanelBase::close(bool imm) {
    if (closing_ || closed_) return;
    closing_ = true;
    if (imm || !bOpenAndCloseAnim || !isLoaded() || isDisposed()) {
        removePanel();
        return;
    }
    if (panelMask) wexa::Tween::fade(*panelMask, 0, 0.15f);
    std::weak_ptr<PanelBase> weak = panelSelf();
    onPanelCloseAnim([weak] {
        if (auto self = weak.lock()) self->removePanel();
    });
}

void PanelBase::removePanel() {
    if (closed_) return;
    closed_ = true;
    auto keep = panelSelf();
    if (isLoaded() && !isDisposed()) Director::closePanel(keep);
    else Director::removePanel(keep);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_PANEL_CLOSED, keep);
}

void PanelBase::setTop() {
    if (!parent()) return;
    ViewBase::setTop();
    Director::setPanelToTop(panelSelf());
}

void PanelBase::setBottom() {
    if (!parent()) return;
    ViewBase::setBottom();
    Director::setPanelToBottom(panelSelf());
}

void PanelBase::dispose() {
    if (isDisposed()) return;
    panelMask.reset();
    ViewBase::dispose();
}
