// The two kinds of alert the channel services show: a short toast and a yes/no dialog.
//
// A toast is the "UI_SHOW_TIP" message with the text, delivered at once (the toast
// layer listens for it). The dialog belongs to the alert manager of the game's panels,
// which installs itself with setDialog(); until one is installed alertDialog shows
// nothing, logs an error and returns false, so the caller can stay in its idle state.
#pragma once
#include <functional>
#include <string>

namespace channel_alert {

using Action = std::function<void()>;
using DialogOpener = std::function<void(const std::string& desc, Action onYes, Action onNo)>;

void alertText(const std::string& text);

// True when a dialog was opened.
bool alertDialog(const std::string& desc, Action onYes, Action onNo);

void setDialog(DialogOpener opener);

} // namespace channel_alert
