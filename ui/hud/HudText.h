// The HUD's texts: the toast of a purchase the coins do not cover, and the text writes of
// the refreshes, which run on every money change and every second: a text that already
// reads the same is not set again (setting it lays the text out).
#pragma once
#include "platform/wexa/Text.h"

#include <string>

namespace hud {

inline constexpr const char* kNotEnoughCoins = "金币不足";

inline void setText(wexa::Text& label, const std::string& text) {
    if (label.text() != text) label.setText(text);
}

} // namespace hud
