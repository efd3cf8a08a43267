/*
 * Holds helpers shared by popups that offer an ad: matching ad successes to a popup's own
 * requests, choosing the close buttons, pulsing a button, and checking addresses and formatting
 * text. A popup asks through OfferRequests, which keeps the request id with the ad point; a
 * handler registered by listenAdvShow can then call answers, which uses up the matching entry. The
 * layout and pulse helpers follow switches in cop_db and accept null nodes.
 */
#include "ui/panels/offers/OfferFrame.h"

#include "services/adv/mgrAdv.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Tween.h"

#include <algorithm>
#include <charconv>

namespace offer_frame {

bool OfferRequests::ask(const std::string& advName, const std::optional<std::string>& param) {
    return askWith(advName, [&] { return mgrAdv::dispatchAdv(advName, param); });
}

bool OfferRequests::askWith(const std::string& advName, const std::function<bool()>& dispatch) {
    // The id is kept before the call: a bridge may answer within it.
    open_.emplace_back(mgrAdv::nextRequestId(), advName);
    if (dispatch()) return true;
    // A refused dispatch will get no answer, so its entry is taken back.
    open_.pop_back();
    return false;
}

bool OfferRequests::answers(const AdvUserData& e, std::initializer_list<std::string> advNames) {
    // An ad point the caller did not list is turned down without a log line.
    if (std::find(advNames.begin(), advNames.end(), e.advName) == advNames.end()) return false;
    const uint64_t id = mgrAdv::answeringRequestId();
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const auto& r) { return id != 0 && r.first == id && r.second == e.advName; });
    // Both id and ad point must match, and id 0 matches nothing. After asking with id 7, a success
    // for 7 is accepted once; the entry is then erased, so a repeat is refused and cannot pay out
    // twice.
    if (it == open_.end()) {
        kestle::Log::info("offer: success of \"" + e.advName + "\" answers no request of this popup; ignored");
        return false;
    }
    open_.erase(it);
    return true;
}

void listenAdvShow(PanelBase& panel, std::function<void(const AdvUserData&)> handler) {
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, &panel, [handler = std::move(handler)](const std::any& d) {
        if (const auto* e = std::any_cast<AdvUserData>(&d)) handler(*e);
    });
}

void setVisible(wexa::Node* n, bool v) {
    if (n) n->setVisible(v);
}

void applyCloseLayout(wexa::Node* cross, wexa::Node* no, wexa::Node* continueClose) {
    const bool toutiao = db::cop_db::b_toutiao_ad_close_style == 1;
    const bool wordContinue = db::cop_db::b_word_continue_close_ui == 1;
    // The cross shows only with both switches off. With both on, the other two buttons show
    // together.
    setVisible(cross, !toutiao && !wordContinue);
    setVisible(no, toutiao);
    setVisible(continueClose, wordContinue);
}

void adaptGrayNativeBannerGo(const NativeBannerNodes& n, std::optional<float> grayY, float verticalY) {
    // The gray switch wins: the vertical layout is looked at only when it is off. An empty grayY
    // leaves the button's height alone.
    if (db::cop_db::b_gray_native_banner_go_btn == 1) {
        setVisible(n.cross, false);
        setVisible(n.no, false);
        setVisible(n.giveup, true);
        if (n.go) {
            if (grayY) n.go->setY(*grayY);
            n.go->setTitle("去看看");
        }
    } else if (db::cop_db::b_native_banner_go_btn_vertical_mode == 1) {
        // The group's own layout is turned off before the nodes are placed by hand, as it could
        // move them again.
        if (n.group) n.group->setLayout(wexa::GroupLayout::None);
        if (n.go) n.go->setXY(72, verticalY);
        if (n.ad) n.ad->setX(308);
    }
}

tween::SequencePtr makeScalePulse(wexa::Node& node, tween::Ease ease) {
    auto step = [&](float from, float to, float seconds) -> tween::TweenPtr {
        return wexa::Tween::scale(node, {to, to}, seconds)->setFrom({from, from})->setEase(ease);
    };
    auto seq = tween::sequence();
    // One round takes 0.3 + 0.6 + 0.3 = 1.2 s and ends at the scale it began with, so the loop
    // does not jump.
    seq->append(step(1.0f, 1.1f, 0.3f))->append(step(1.1f, 0.9f, 0.6f))->append(step(0.9f, 1.0f, 0.3f));
    // Loops without end, so the holder has to stop it, for which killSequence serves. Ignoring the
    // time scale keeps it moving while the game is paused.
    seq->setLoops(-1);
    seq->setTarget(kestle::Handle<kestle::Object>(&node));
    seq->setIgnoreTimeScale(true);
    return seq;
}

tween::SequencePtr adButtonPulse(wexa::Node* button) {
    // A null result is normal here, and killSequence accepts it.
    if (!button || db::cop_db::b_shine_effect_button_ad != 1) return nullptr;
    return makeScalePulse(*button);
}

void killSequence(tween::SequencePtr& seq) {
    if (seq) seq->kill();
    seq.reset();
}

// The callback is held by value, so it can still be called if closing releases the caller's copy.
void closeThen(PanelBase& panel, std::function<void()> after) {
    panel.close(false);
    if (after) after();
}

void closeForMissingContext(PanelBase& panel, const std::string& contextClass, const std::any& given) {
    const std::string what = given.has_value() ? std::string("a context of another class (") + given.type().name() + ")"
                                               : std::string("no context");
    kestle::Log::error(panel.PANEL_NAME() + " (" + panel.getSourceName() + "): opened with " + what + ", needs a " +
                       contextClass + "; closed");
    panel.close(true);
}

bool isLocalPictureUrl(const std::string& url) {
    if (url.rfind("ui://", 0) == 0) return url.size() > 5 && url.find("..") == std::string::npos;
    if (url.rfind("Assets/", 0) != 0 || url.find('\\') != std::string::npos) return false;
    if (url.find(':') != std::string::npos) return false; // another scheme, or a drive
    // No ".." segment anywhere.
    size_t start = 0;
    // Only a whole segment counts: "Assets/../a.png" is refused, "Assets/a..b.png" passes. The <=
    // lets a trailing slash yield one last empty segment.
    while (start <= url.size()) {
        size_t sep = url.find('/', start);
        if (url.compare(start, sep == std::string::npos ? std::string::npos : sep - start, "..") == 0) return false;
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    return true;
}

void setPicture(wexa::Loader* loader, const std::string& url, const std::string& owner) {
    if (!loader) return;
    if (!isLocalPictureUrl(url)) {
        kestle::Log::error(owner + ": picture address \"" + url + "\" is no ui:// or local asset address; not shown");
        // Clears the loader, so an earlier picture does not stay in place of the refused one.
        loader->setUrl("");
        return;
    }
    loader->setUrl(url);
}

std::string generalNumber(float v) {
    char buf[64];
    // Without a format, to_chars gives the shortest text that reads back as the same float,
    // whatever the locale: 1.5 gives "1.5" and 2 gives "2".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc{}) return "0";
    return std::string(buf, end);
}

std::string dotsAsUnderscores(std::string text) {
    // Works on its own copy, so "1.5" comes back as "1_5" and the caller's string is unchanged.
    std::replace(text.begin(), text.end(), '.', '_');
    return text;
}

} // namespace offer_frame
