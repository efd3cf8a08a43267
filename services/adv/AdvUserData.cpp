/*
 * Turns the identity of an ad request into JSON text and back. Reading runs from parse, which
 * handles raw text and turns exceptions into an empty result, to fromJson, which checks the
 * members. Missing or null members keep their defaults, unknown ones are ignored, and one wrong
 * type rejects the whole object.
 */
#include "services/adv/AdvUserData.h"

#include <stdexcept>

nlohmann::ordered_json AdvUserData::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["advName"] = advName;
    j["param"] = param ? nlohmann::ordered_json(*param) : nlohmann::ordered_json(nullptr);
    j["bClick"] = bClick;
    j["actualShowCount"] = actualShowCount;
    return j;
}

AdvUserData AdvUserData::fromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) throw std::runtime_error("AdvUserData: not a JSON object");
    AdvUserData d;
    // An empty text is a value here: "param":"" gives an empty string, while null or no param
    // gives nullopt, and the two compare unequal.
    auto text = [&](const char* name) -> std::optional<std::string> {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return std::nullopt;
        if (!it->is_string()) throw std::runtime_error(std::string("AdvUserData: member ") + name + " is not a text");
        return it->get<std::string>();
    };
    d.advName = text("advName").value_or("");
    d.param = text("param");
    if (auto it = j.find("bClick"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) throw std::runtime_error("AdvUserData: member bClick is not a boolean");
        d.bClick = it->get<bool>();
    }
    if (auto it = j.find("actualShowCount"); it != j.end() && !it->is_null()) {
        if (!it->is_number_integer()) throw std::runtime_error("AdvUserData: member actualShowCount is not an integer");
        // Read wide and narrowed only after the check: 3000000000 fits int64_t and is refused,
        // where a plain cast would have changed its value.
        auto v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error("AdvUserData: actualShowCount out of range");
        d.actualShowCount = static_cast<int32_t>(v);
    }
    return d;
}

std::optional<AdvUserData> AdvUserData::parse(const std::string& text, std::string* error) {
    if (text.empty()) {
        if (error) *error = "AdvUserData: empty text";
        return std::nullopt;
    }
    // Catches syntax errors of the JSON library along with the errors fromJson throws, since both
    // derive from std::exception.
    try {
        return fromJson(nlohmann::ordered_json::parse(text));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
