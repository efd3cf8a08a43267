// Toasts and the yes/no dialog of the channel services (see ChannelAlert.h).
#include "services/channel/ChannelAlert.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"

namespace channel_alert {

namespace {
// Sends toasts over the message bus and hands yes/no questions to the opener setDialog stored
// last, kept in a function-local static so that it exists, still empty, from its first use, even
// one during static initialisation elsewhere.
DialogOpener& opener() {
    static DialogOpener o;
    return o;
}
} // namespace

void alertText(const std::string& text) { QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, text); }

bool alertDialog(const std::string& desc, Action onYes, Action onNo) {
    if (!opener()) {
        kestle::Log::error("alertDialog: no dialog panel is installed; not shown: " + desc);
        return false;
    }
    opener()(desc, std::move(onYes), std::move(onNo));
    return true;
}

void setDialog(DialogOpener o) { opener() = std::move(o); }

} // namespace channel_alert
