// QKAdvItem: one ad request of the SDK's ad system, from the moment the game asks for an
// ad of a slot until it was watched (success), closed early or failed (fail).
//
//   auto item = std::make_shared<QKAdvItem>("video_revive", request);   // tag from request "tag"
//   item->openSuccess(result);            // state success
//   item->openFail(QKError(0, "...", "QKAdvManager"));                   // state fail
//   std::string why = item->errStack().dump();
#pragma once
#include "qksdk/Tools/QKError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvItem {
public:
    using Json = nlohmann::ordered_json;
    enum class ItemState { ongoing = 0, fail = 1, success = 2 };

    // `advData` is the request's payload (kept as a copy); the tag is its "tag" text,
    // else the ad id.
    QKAdvItem(std::string advId, Json advData);

    std::string advId;
    std::string tag;
    Json advData;
    int32_t actualShowCount = 0;
    Json resultData;

    ItemState state() const { return state_; }
    void openSuccess(Json result);
    // Adds the error and marks the request failed.
    void openFail(Tools::QKError error);
    // Adds `error` when given, then every error of `errors`, and marks the request failed.
    void openFail(const std::optional<Tools::QKError>& error, const std::vector<Tools::QKError>& errors);
    void addError(Tools::QKError error) { errors_.push_back(std::move(error)); }
    const std::vector<Tools::QKError>& errors() const { return errors_; }
    // The errors as [{"code", "errMsg", "desc"}], oldest first.
    Json errStack() const;

private:
    ItemState state_ = ItemState::ongoing;
    std::vector<Tools::QKError> errors_;
};

} // namespace QKSDK::Base::Ad
