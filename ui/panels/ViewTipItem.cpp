/*
 * Keeps a small pool of toast views under one centred node and replays them. A "UI_SHOW_TIP" event
 * reaches playItem, which re-pops a view already showing that text, creates a view, or takes over
 * the last one in the list. The views in itemList are shared static state, and done_ tells whether
 * a view is free or still showing. Each view owns two sequences acting on the same animNode, so
 * one has to be paused before the other starts. init must run first, since without centerNode
 * playItem drops the text.
 */
#include "ui/panels/ViewTipItem.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/PANEL_LAYER.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Tween.h"

void ViewTipItem::init() {
    // A second call returns here, which also keeps the event from being registered twice and each
    // toast from being handled twice.
    if (centerNode) return;
    auto* layer = Director::getLayer(PANEL_LAYER::TOP);
    if (!layer) {
        kestle::Log::error("ViewTipItem.init: the panel layers are not built");
        return;
    }
    centerNode = std::make_shared<wexa::Component>();
    centerNode->setName(NODE_NAME);
    centerNode->setXY(wexa::Root::inst().width() * 0.5f, wexa::Root::inst().height() * 0.5f);
    layer->addChild(centerNode);
    QKEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [](const std::any& d) { onMsgUiShowTip(d); });
}

void ViewTipItem::onMsgUiShowTip(const std::any& data) {
    std::string text;
    // The payload may be a std::string or a C string; with another type, or a null or empty C
    // string, text stays empty.
    if (const auto* s = std::any_cast<std::string>(&data)) text = *s;
    else if (const auto* c = std::any_cast<const char*>(&data); c && *c) text = *c;
    playItem(text);
}

void ViewTipItem::playItem(const std::string& text) {
    if (!centerNode) return;
    for (auto& v : itemList) {
        if (!v->done_ && v->equals(text)) {
            v->keepAnim();
            return;
        }
    }
    std::shared_ptr<ViewTipItem> view;
    if (static_cast<int>(itemList.size()) >= max_size) {
        // The list is newest first, so back() is the oldest entry. It may still be showing; play()
        // handles that case.
        view = itemList.back();
        itemList.pop_back();
    } else {
        view = std::make_shared<ViewTipItem>();
        centerNode->addChild(view);
        view->create();
    }
    itemList.insert(itemList.begin(), view);
    view->setText(text);
    view->play();
    layout();
}

void ViewTipItem::layout() {
    int y = start_y;
    for (auto& v : itemList) {
        if (v->done_) break;
        v->setY(static_cast<float>(y));
        y += delta_y;
    }
}

void ViewTipItem::getExportNodeNames() {
    ExportViewTool::bindNode(*resNode, getSourceName(), "animNode", animNode);
    ExportViewTool::bindNode(*resNode, getSourceName(), "textLabel", textLabel);
}

void ViewTipItem::onCreate() { buildNormalTween(); }

void ViewTipItem::buildNormalTween() {
    // Built once per view; without animNode there is nothing to animate and the sequence stays
    // null.
    if (!animNode || normalTween) return;
    std::weak_ptr<ViewTipItem> weak = std::static_pointer_cast<ViewTipItem>(viewSelf());
    normalTween = tween::sequence();
    normalTween->append(wexa::Tween::moveY(*animNode, static_cast<float>(offset_y), 0.2f)->setFrom(0.0f))
        ->join(wexa::Tween::fade(*animNode, 1.0f, 0.15f)->setFrom(0.0f))
        ->appendInterval(2.0f)
        ->append(wexa::Tween::fade(*animNode, 0.0f, 0.2f)->setFrom(1.0f))
        ->appendCallback([weak] {
            if (auto s = weak.lock()) s->onActionFinish();
        });
    // The finished sequence has to survive, because play() restarts the same object for the next
    // text.
    normalTween->setAutoKill(false);
    normalTween->setTarget(kestle::Handle<kestle::Object>(this));
    normalTween->setIgnoreTimeScale(true);
    // A view made for a toast plays at once; otherwise it waits for its first text.
    if (done_) normalTween->pause();
}

void ViewTipItem::setText(const std::string& text) {
    // The text is stored before the view has loaded, so equals() already finds a duplicate while
    // loading is still under way.
    m_text = text;
    callIfLoaded([this] { applyText(); });
}

void ViewTipItem::applyText() {
    if (!textLabel) return;
    textLabel->setText(m_text);
    const float rootW = wexa::Root::inst().width();
    const float w = textLabel->width();
    // A label as wide as the screen or wider is shrunk to fit: a root of 750 and a label of 1000
    // give 0.75. The w > 0 test keeps an empty label from dividing by zero.
    const float s = (w > 0 && w >= rootW) ? rootW / w : 1.0f;
    textLabel->setScale(s, s);
}

void ViewTipItem::play() {
    // Read before done_ is cleared, because the callback below needs the earlier state. A view
    // taken over in mid-show must stop both sequences, or the old one would go on moving animNode
    // and end the new toast early through onActionFinish.
    const bool showing = !done_;
    done_ = false;
    setVisible(true);
    callIfLoaded([this, showing] {
        if (showing) {
            if (normalTween) normalTween->pause();
            if (keepTween) keepTween->pause();
        }
        resetNode();
        if (normalTween) normalTween->restart();
    });
}

void ViewTipItem::keepAnim() {
    callIfLoaded([this] {
        if (!animNode) return;
        // Left running, the normal sequence would fade the toast out and finish it on the old
        // schedule.
        if (normalTween) normalTween->pause();
        // The re-pop starts from the place where the normal pop ends, fully opaque at offset_y,
        // and grows from scale 0 instead of sliding in again.
        animNode->setAlpha(1);
        animNode->setY(static_cast<float>(offset_y));
        animNode->setScale(0, 0);
        if (!keepTween) {
            std::weak_ptr<ViewTipItem> weak = std::static_pointer_cast<ViewTipItem>(viewSelf());
            keepTween = tween::sequence();
            keepTween->append(wexa::Tween::scale(*animNode, {1.0f, 1.0f}, 0.2f)->setFrom({0.0f, 0.0f}))
                ->appendInterval(2.0f)
                ->append(wexa::Tween::fade(*animNode, 0.0f, 0.2f)->setFrom(1.0f))
                ->appendCallback([weak] {
                    if (auto s = weak.lock()) s->onActionFinish();
                });
            keepTween->setAutoKill(false);
            keepTween->setTarget(kestle::Handle<kestle::Object>(this));
            keepTween->setIgnoreTimeScale(true);
        } else {
            keepTween->pause();
        }
        keepTween->restart();
        applyText();
    });
}

void ViewTipItem::resetNode() {
    if (!animNode) return;
    animNode->setXY(0, 0);
    animNode->setAlpha(0);
}

void ViewTipItem::onActionFinish() {
    setVisible(false);
    // The view stays in itemList for reuse. Marking it done and clearing the text means the same
    // words arriving later count as a new toast.
    done_ = true;
    m_text.clear();
}

void ViewTipItem::reset() {
    itemList.clear();
    if (centerNode && !centerNode->isDisposed()) centerNode->dispose();
    centerNode.reset();
}
