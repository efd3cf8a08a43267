// What every rewarded-ad offer popup shares: its own ad requests, the remote-configured
// close and native-banner layouts, the ad-button pulse, the context check and the
// picture addresses it accepts.
//
//   requests.ask("add_time");                      // on the ad button
//   if (requests.answers(e, "add_time")) close();  // in onMsgAdvShow
//
// A popup tells its own success by the request id the ad manager gave when it asked
// (mgrAdv::lastRequestId / answeringRequestId), not by the ad point's name alone: a
// success of another screen's request of the same point, a second success of one
// request and a success message nobody asked for all leave the popup alone.
#pragma once
#include "services/adv/AdvUserData.h"

#include "framework/view/PanelBase.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Ease.h"

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wexa {
class Button;
class Group;
class Loader;
class Node;
} // namespace wexa

namespace offer_frame {

// The requests one popup sent and that have not been answered.
class OfferRequests {
public:
    // Asks the ad manager for the point (mgrAdv::dispatchAdv); true when it was sent.
    bool ask(const std::string& advName, const std::optional<std::string>& param = std::nullopt);
    // The same for a request sent by `dispatch` (a dispatchAdv call with more arguments);
    // true when it was sent.
    bool askWith(const std::string& advName, const std::function<bool()>& dispatch);
    // True, once, when the success being delivered answers one of these requests for one
    // of the given points.
    bool answers(const AdvUserData& e, std::initializer_list<std::string> advNames);
    bool answers(const AdvUserData& e, const std::string& advName) { return answers(e, {advName}); }
    size_t open() const { return open_.size(); }

private:
    std::vector<std::pair<uint64_t, std::string>> open_;
};

// Registers the popup's success handler for "ADV_SHOW_SUC" (ends with the panel).
void listenAdvShow(PanelBase& panel, std::function<void(const AdvUserData&)> handler);

// The standard close layout from b_toutiao_ad_close_style and b_word_continue_close_ui.
void applyCloseLayout(wexa::Node* cross, wexa::Node* no, wexa::Node* continueClose);

// The nodes the native-banner layout moves.
struct NativeBannerNodes {
    wexa::Node* cross = nullptr;
    wexa::Node* no = nullptr;
    wexa::Node* giveup = nullptr;
    wexa::Button* go = nullptr;
    wexa::Node* ad = nullptr;
    wexa::Group* group = nullptr;
};
// b_gray_native_banner_go_btn, else b_native_banner_go_btn_vertical_mode; grayY none
// leaves the go button's y where it is.
void adaptGrayNativeBannerGo(const NativeBannerNodes& n, std::optional<float> grayY, float verticalY);

// The endless pulse on a node's scale: 1 -> 1.1 (0.3 s) -> 0.9 (0.6 s) -> 1 (0.3 s).
tween::SequencePtr makeScalePulse(wexa::Node& node, tween::Ease ease = tween::kDefaultEase);
// The ad-button pulse when b_shine_effect_button_ad is 1; none otherwise.
tween::SequencePtr adButtonPulse(wexa::Node* button);
// Kills a sequence when there is one and drops it.
void killSequence(tween::SequencePtr& seq);

// Closes the popup, then runs `after` (taken before: the close disposes the popup and
// the context that held it).
void closeThen(PanelBase& panel, std::function<void()> after);

// The context when it is of class T, else null.
template <class T>
const T* contextOf(const std::any& context) {
    return std::any_cast<T>(&context);
}
// Logs that the popup cannot run without its context and closes it.
void closeForMissingContext(PanelBase& panel, const std::string& contextClass, const std::any& given);

// Picture addresses a popup shows: "ui://" items and asset addresses ("Assets/..."),
// without a ".." segment, a "\" or another scheme.
bool isLocalPictureUrl(const std::string& url);
// Shows the picture when its address is accepted; otherwise logs and leaves the loader
// empty.
void setPicture(wexa::Loader* loader, const std::string& url, const std::string& owner);

// A float in its shortest general form ("10", "1.2", "0.25").
std::string generalNumber(float v);
// "." -> "_", as the money texts draw the decimal point.
std::string dotsAsUnderscores(std::string text);

void setVisible(wexa::Node* n, bool v);

} // namespace offer_frame
