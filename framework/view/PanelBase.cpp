/*
 * Takes a panel from opening to removal: create hands it to the Director and starts the build,
 * onCreate arranges the finished content and plays the opening, and close ends in removePanel.
 * Table-driven adaptations run beside this, some when the content is ready and some on focus
 * changes. Deferred work reaches the panel through weak pointers or timers it owns, because it may
 * be gone by then. The banner id, show time and refresh interval are static, so a newly focused
 * panel carries on from the banner another panel left.
 */
#include "framework/view/PanelBase.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "framework/view/ObjExtentions.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Tween.h"

#include <algorithm>

namespace {
bool tablesLoaded() { return db::_allDbs != nullptr; }

// Position of v in a, or -1.
int indexIn(const db_d::IntArr& a, int v) { return ObjExtentions::IndexOf(a, static_cast<int32_t>(v)); }

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The first direct child of the content whose name contains `part`.
wexa::Node* contentChild(const wexa::Component* content, const char* part) {
    if (!content) return nullptr;
    for (int i = 0; i < content->numChildren(); ++i) {
        wexa::Node* c = content->getChildAt(i);
        if (c && contains(c->name(), part)) return c;
    }
    return nullptr;
}

// The guide lets ads through: the switch allows them in the guide, or the guide is
// over and none is running.
bool guideAllows(int inGuideSwitch) {
    return inGuideSwitch != 0 || (ViewServiceHooks::guideAllFinished() && !ViewServiceHooks::guideRunning());
}
} // namespace

PanelBase::PanelBase() = default;
PanelBase::~PanelBase() = default;

void PanelBase::resetBannerState() {
    showingBannerAdvId.clear();
    lastShowingNativeBannerTime = 0;
    NATIVE_BANNER_REFRESH_INTERVALE = 0;
}

void PanelBase::create(SuccessCallback callback) {
    // Must come first, since the mask below is drawn from the panel's width and height.
    makeFullScreen();
    if (bShowMask) {
        panelMask = std::make_shared<wexa::Graph>();
        // Index 0 puts the mask beneath the panel's other children.
        addChildAt(panelMask, 0);
        panelMask->makeFullScreen();
        panelMask->drawRect(width(), height() + 60, 0, 0x00000000, 0x000000ff);
        panelMask->setAlpha(0);
        wexa::Tween::fade(*panelMask, panelMaskAlpha, 0.3f);
    }
    // The panel joins its layer before the build starts, so onFocus can run while resNode is still
    // empty.
    Director::addPanel(panelSelf());
    std::weak_ptr<PanelBase> weak = panelSelf();
    ViewBase::create([weak, callback](bool ok) {
        auto self = weak.lock();
        auto done = [callback, ok] {
            if (callback) callback(ok);
        };
        // A panel that is gone or disposed skips CustomDely, but the opener still hears the
        // result.
        if (self && !self->isDisposed()) self->CustomDely(done);
        else done();
    });
}

void PanelBase::onCreate() {
    // With the pivot at the centre, the scale animations grow and shrink around the middle. The
    // position is therefore half the parent's size: 288 across for a parent 576 wide.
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
    // Both adaptations run before the hooks, so onLoaded already finds the cross-promotion view
    // attached if one applies.
    adaptJumpOtherGame();
    adaptInterstitialAdv();
    onWeight();
    onLoaded();
    if (bOpenAndCloseAnim) {
        std::weak_ptr<PanelBase> weak = panelSelf();
        onPanelOpenAnim([weak] {
            if (auto self = weak.lock(); self && !self->isDisposed()) self->onOpenComplete();
        });
    } else {
        // Without the animation, completion follows onLoaded directly within this same call.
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
    // The scale tween ends at 0.05 + 0.4 = 0.45 s, so 0.46 s lets it finish first. The end comes
    // from this timer and not from a tween, so it also arrives when there is no resNode to
    // animate.
    Timer::callLater(0.46f, std::move(onEnd), Timer::Owner(this));
}

void PanelBase::onPanelCloseAnim(EmptyCallback onEnd) {
    if (resNode) {
        wexa::Tween::scale(*resNode, {0, 0}, 0.2f)->setEase(tween::Ease::OutQuad);
        wexa::Tween::fade(*resNode, 0, 0.2f)->setEase(tween::Ease::OutQuad);
    }
    // Matches the 0.2 s of both tweens. The timer belongs to the panel, so disposing of the panel
    // during the animation cancels onEnd.
    Timer::callLater(0.2f, std::move(onEnd), Timer::Owner(this));
}

void PanelBase::onFocus(bool focus) {
    // Set before the adaptations, because adaptBannerAdv reads it to decide whether this panel may
    // change the banner.
    isFocus = focus;
    adaptBannerAdv();
    adaptStatis(focus);
}

void PanelBase::adaptJumpOtherGame() {
    if (!tablesLoaded()) return;
    auto row = db::jump_point_event_db(viewName);
    if (!row || !ViewServiceHooks::guideAllFinished()) return;
    wexa::Node* child = contentChild(resNode.get(), "comJumpSingle");
    if (!child) return;
    // Anchoring comes before the switch test, so the child is placed at the edge even when no view
    // is put into it.
    if (startsWith(child->name(), "CC_LLT")) ObjExtentions::WidgetLeftTop(child, false, false);
    auto* holder = dynamic_cast<wexa::Component*>(child);
    if (!holder || indexIn(db::cop_db::jump_single_switchs, row->index) < 0) return;
    auto view = ViewServiceHooks::callCreateJumpGameSingle();
    if (!view) return;
    view->create();
    holder->addChild(view);
    view->setXY(holder->width() * 0.5f, holder->height() * 0.5f);
}

void PanelBase::adaptInterstitialAdv() {
    if (!tablesLoaded()) return;
    auto row = db::ad_banner_int_ui_db(viewName);
    if (!row || !guideAllows(db::cop_db::b_inst_in_guide)) return;
    ViewServiceHooks::callDispatchAdv(row->intEventId, false, false);
}

void PanelBase::adaptBannerAdv() {
    if (!tablesLoaded()) return;
    // The focus comes before the content (and before ViewBase::create names the view).
    viewName = itemNameOf(getSourceName());
    NATIVE_BANNER_REFRESH_INTERVALE = static_cast<float>(db::cop_db::ad_banner_refresh_cd);
    // One watcher per panel: a focus change restarts it only once it has stopped.
    if (!bannerWatcher_.isRunning() && !isDisposed()) {
        bannerWatcher_ = Timer::callLoopFrame([this](Timer& self) { watchBannerGo(self); }, Timer::Owner(this));
    }
    // The watcher above starts on any focus change, but only a focused panel on these two layers
    // decides about the banner. Losing focus does not close it; the choice is left to the next
    // panel that qualifies.
    if (!isFocus || (panelLayer != PANEL_LAYER::UI && panelLayer != PANEL_LAYER::UI_TOP)) return;
    auto row = db::ad_banner_int_ui_db(viewName);
    // A panel without a row leaves a banner that is already showing untouched.
    if (!row) return;
    bool wanted = guideAllows(db::cop_db::b_banner_in_guide) && ViewServiceHooks::callCheckActive(row->bannerEventId);
    if (wanted) {
        float now = kestle::Time::time();
        // With an interval of 30 and a banner shown at time 100, a focus at 120 keeps it, while
        // one at 130 closes it and asks for a new one.
        if (!showingBannerAdvId.empty() && now - lastShowingNativeBannerTime < NATIVE_BANNER_REFRESH_INTERVALE) return;
        if (!showingBannerAdvId.empty()) ViewServiceHooks::callCloseAdv(showingBannerAdvId);
        // Cleared before the request, so a refused one leaves no banner recorded and the next
        // focus change can try again without waiting.
        showingBannerAdvId.clear();
        if (ViewServiceHooks::callDispatchAdv(row->bannerEventId, true, false)) {
            showingBannerAdvId = row->bannerEventId;
            lastShowingNativeBannerTime = now;
        }
    } else if (!showingBannerAdvId.empty()) {
        // An unwanted banner is closed at once, whatever its age; the refresh interval only delays
        // replacement.
        ViewServiceHooks::callCloseAdv(showingBannerAdvId);
        showingBannerAdvId.clear();
    }
}

void PanelBase::watchBannerGo(Timer& self) {
    // Bound to the panel: the timer service drops the watcher once the panel is gone.
    if (!isLoaded() || !resNode) return;
    // The child is searched for once per panel and then kept as a handle. If it is missing or
    // later destroyed, the handle reads null and the watcher stops.
    if (!bannerGoLooked_) {
        bannerGoLooked_ = true;
        auto* btn = dynamic_cast<wexa::Button*>(contentChild(resNode.get(), "buttonNativeBannerGo"));
        if (btn && startsWith(btn->name(), "CC_LB")) ObjExtentions::WidgetLeftBottom(btn, true, false);
        if (btn) bannerGo_ = kestle::Handle<wexa::Node>(btn);
    }
    wexa::Node* go = bannerGo_.get();
    if (!go) {
        self.stop();
        return;
    }
    auto row = tablesLoaded() ? db::ad_banner_int_ui_db(viewName) : nullptr;
    bool enabled = false;
    if (row) {
        // The two tables are paired by position: the place of the row's index among the switches
        // selects the ratio. With switches {3, 7} and ratios {50}, index 7 is found at position 1,
        // which has no ratio, so the button is off.
        int at = indexIn(db::cop_db::ad_banner_switchs, row->index);
        // A switch without a ratio at its position counts as switched off.
        enabled = at >= 0 && at < static_cast<int>(db::cop_db::ad_banner_ratios.size()) &&
                  db::cop_db::ad_banner_ratios[at] > 0;
    }
    if (!enabled) {
        go->setVisible(false);
        self.stop();
        return;
    }
    auto banner = ViewServiceHooks::callFindLocalBanner();
    // This runs every frame, so the flag keeps the click listener from being added again. It is
    // set only once a banner has been found.
    if (banner && !bannerGoClickAdded_) {
        bannerGoClickAdded_ = true;
        std::weak_ptr<PanelBase> weakBanner = banner;
        go->onClick([weakBanner] {
            auto b = weakBanner.lock();
            if (!b) return;
            // The id is read at the time of the click, so the click is reported for the banner
            // showing then, not for the one showing when the listener was added.
            ViewServiceHooks::callOnNativeAdvClick(showingBannerAdvId, ViewServiceHooks::callLocalBannerUserData(*b));
        });
    }
    bool show = banner && !banner->isDisposed() && banner->visible() && banner->resNode && banner->resNode->visible() &&
                indexIn(db::cop_db::ad_banner_go_switchs, row->index) >= 0;
    go->setVisible(show);
}

void PanelBase::adaptStatis(bool focus) {
    if (!tablesLoaded()) return;
    // Takes the name from the source address instead of viewName, which may not be set when the
    // first focus arrives.
    auto row = db::ui_statis_duration_db(itemNameOf(getSourceName()));
    if (!row) return;
    std::string index = std::to_string(row->index);
    if (focus) ViewServiceHooks::callStatisOnStageStart(index, "0");
    else ViewServiceHooks::callStatisOnStageEnd(index, "0", "0");
}

void PanelBase::addEffect(const std::string& url, wexa::Graph* holder, float duration, float scale,
                          EffectCallback callback) {
    // Loading may outlast both the holder and the panel, so neither is kept by raw pointer or
    // strong reference. Both are looked up again in the callback.
    kestle::Handle<wexa::Node> holderH(holder);
    std::weak_ptr<PanelBase> weak = panelSelf();
    ResLoader::loadRes<res::TemplateAsset>(url, [weak, holderH, url, duration, scale,
                                                 callback](std::shared_ptr<res::TemplateAsset> tpl) {
        auto self = weak.lock();
        auto* graph = dynamic_cast<wexa::Graph*>(holderH.get());
        kestle::GameObject* parent = graph ? graph->displayObject() : nullptr;
        // The holder needs a display object too, because the instance is created beneath it.
        if (!self || self->isDisposed() || !tpl || !parent) {
            if (callback) callback(nullptr);
            return;
        }
        kestle::GameObject* inst = tpl->instantiate(parent);
        if (!inst) {
            if (callback) callback(nullptr);
            return;
        }
        inst->transform().setLocalPosition({graph->width() * 0.5f, graph->height() * 0.5f, 100.0f});
        inst->transform().setLocalScale({scale, scale, scale});
        graph->setNativeObject(kestle::Handle<kestle::Object>(inst));
        if (duration > 0) {
            Timer::callLater(
                duration,
                [weak, holderH, url] {
                    auto p = weak.lock();
                    // If the holder has gone, its handle gives null, and removeEffect then drops
                    // the entries for this address whose holders have gone as well.
                    if (p) p->removeEffect(url, dynamic_cast<wexa::Graph*>(holderH.get()));
                },
                Timer::Owner(self.get()));
        }
        self->effs[url].push_back(EffData{holderH, kestle::Handle<kestle::Object>(inst)});
        if (callback) callback(inst);
    });
}

// Matches by address and holder together, so all effects from this address on the same holder are
// removed in one call. An unknown address does nothing.
void PanelBase::removeEffect(const std::string& url, wexa::Graph* holder) {
    auto it = effs.find(url);
    if (it == effs.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end();) {
        if (e->holder.get() == holder) {
            // An object the engine has already destroyed reads as null and is not destroyed twice;
            // its entry is erased all the same.
            if (auto* obj = dynamic_cast<kestle::GameObject*>(e->eff.get())) kestle::destroyImmediate(obj);
            e = list.erase(e);
        } else {
            ++e;
        }
    }
    // Dropping the emptied list keeps effs free of addresses with no effects. The reference to the
    // list is invalid after this.
    if (list.empty()) effs.erase(it);
}

void PanelBase::destroyEffects() {
    for (auto& [url, list] : effs)
        for (auto& e : list)
            if (auto* obj = dynamic_cast<kestle::GameObject*>(e.eff.get())) kestle::destroyImmediate(obj);
    effs.clear();
}

void PanelBase::close(bool imm) {
    if (closing_ || closed_) return;
    // Set before the animation starts, so further calls during it are ignored, including one that
    // asks for immediate closing.
    closing_ = true;
    // A panel still loading or already disposed has no content to animate and is removed directly.
    if (imm || !bOpenAndCloseAnim || !isLoaded() || isDisposed()) {
        removePanel();
        return;
    }
    // The mask fades in 0.15 s, a little before the 0.2 s content animation ends and the panel is
    // removed.
    if (panelMask) wexa::Tween::fade(*panelMask, 0, 0.15f);
    std::weak_ptr<PanelBase> weak = panelSelf();
    onPanelCloseAnim([weak] {
        if (auto self = weak.lock()) self->removePanel();
    });
}

void PanelBase::removePanel() {
    if (closed_) return;
    closed_ = true;
    // Holds a strong reference through the whole removal, so the panel stays alive for the event
    // even if the Director gives up its own.
    auto keep = panelSelf();
    if (isLoaded() && !isDisposed()) Director::closePanel(keep);
    else Director::removePanel(keep);
    // Sent after the Director call and with closed_ already set, so a listener that asks
    // isClosed() gets true.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_PANEL_CLOSED, keep);
}

void PanelBase::setTop() {
    // A panel without a parent is not on display, so its place in the Director is left alone too.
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
    // Stopped before the base class disposes of the content the watcher looks at.
    bannerWatcher_.stop();
    ViewBase::dispose();
    // Runs after the base disposal; effect objects that are gone by then read as null through
    // their handles and are skipped.
    destroyEffects();
}
