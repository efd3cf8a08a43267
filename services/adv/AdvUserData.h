// AdvUserData: what travels with an ad request as JSON text in the `userData` of the ad
// commands and comes back with the channel's result, so that the screen that offered the
// ad can tell its own result ("ADV_SHOW_SUC", "ADV_SHOW_FAIL", "ADV_CLICK_SUC").
//
//   AdvUserData d{"ad_sign", "skin_12"};
//   std::string text = d.toJsonText();   // {"advName":"ad_sign","param":"skin_12","bClick":false,"actualShowCount":0}
//   auto back = AdvUserData::parse(text); // std::nullopt for an empty or malformed text
//
// The members are written in declaration order; an absent `param` is written as null.
// Reading is strict like the rest of the command channel: texts from strings (or null),
// the count from a JSON integer only, the flag from a boolean only.
#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct AdvUserData {
    std::string advName;
    std::optional<std::string> param;
    bool bClick = false;
    int32_t actualShowCount = 0;

    nlohmann::ordered_json toJson() const;
    std::string toJsonText() const { return toJson().dump(); }

    // Throws std::runtime_error naming the offending member.
    static AdvUserData fromJson(const nlohmann::ordered_json& j);
    // Nothing for an empty text, a text that is no JSON object or has a member of the
    // wrong type; `error` then says why.
    static std::optional<AdvUserData> parse(const std::string& text, std::string* error = nullptr);

    // Only the ad point's name (the form the close commands carry).
    static AdvUserData onlyName(const std::string& advName) {
        AdvUserData d;
        d.advName = advName;
        return d;
    }

    bool operator==(const AdvUserData&) const = default;
};
