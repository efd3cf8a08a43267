/*
 * Gathers the outcome of one ad request: errors pile up in order, the state moves to success or
 * fail, and the error list can be exported as JSON.
 */
#include "qksdk/Base/Ad/QKAdvItem.h"

#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base::Ad {

QKAdvItem::QKAdvItem(std::string id, Json data) : advId(std::move(id)), advData(std::move(data)) {
    tag = Tools::QKTools::getStringValue(advData, "tag", advId);
}

void QKAdvItem::openSuccess(Json result) {
    resultData = std::move(result);
    state_ = ItemState::success;
}

void QKAdvItem::openFail(Tools::QKError error) {
    errors_.push_back(std::move(error));
    state_ = ItemState::fail;
}

// The single error goes in before the list, so errStack() shows it first. With neither given, the
// request still turns to fail.
void QKAdvItem::openFail(const std::optional<Tools::QKError>& error, const std::vector<Tools::QKError>& errors) {
    if (error) errors_.push_back(*error);
    errors_.insert(errors_.end(), errors.begin(), errors.end());
    state_ = ItemState::fail;
}

QKAdvItem::Json QKAdvItem::errStack() const {
    Json out = Json::array();
    for (const auto& e : errors_) {
        Json j = Json::object();
        j["code"] = e.code();
        // An absent text becomes JSON null, so an entry has the same three keys either way.
        j["errMsg"] = e.errMsg() ? Json(*e.errMsg()) : Json();
        j["desc"] = e.desc() ? Json(*e.desc()) : Json();
        out.push_back(std::move(j));
    }
    return out;
}

} // namespace QKSDK::Base::Ad
