// Text writes of the HUD's refreshes, which run on every money change and every second:
// a text that already reads the same is not set again (setting it lays the text out).
#pragma once
#include "platform/wexa/Text.h"

#include <string>

namespace hud {

inline void setText(wexa::Text& label, const std::string& text) {
    if (label.text() != text) label.setText(text);
}

} // namespace hud
