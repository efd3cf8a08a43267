// QKAdvTemplate: one template of the ad show list: an ad-object class ("moduleName")
// with its placement arguments ("args"), their weights and load types, a show rule
// ("exp") and the reward rule ("rewardType" "click", else on show).
//
// Serving a request (openAdv) tries the template's ad objects one after another by
// weight until one succeeds; every failed object's errors are gathered on the
// template's delegate and the template gives up with "该模板 所有广告对象都不可用".
// Each step is counted (rc on hand-over, sc shows, cc clicks, fc failures, mcc user
// closes) for the template and the object's ad type.
//
// The show rule is parsed once, when the template is built.
#pragma once
#include "qksdk/Base/Ad/QKAdvAD.h"
#include "qksdk/Base/Ad/QKAdvObjectBase.h"
#include "qksdk/Tools/QKEvalExp.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvTemplate : public std::enable_shared_from_this<QKAdvTemplate> {
public:
    static inline const std::string TAG = "trimAd/QKAdvTemplate";
    using Json = nlohmann::ordered_json;
    using Callback = std::function<std::shared_ptr<QKAdvTemplate>(const std::string& templateId)>;

    QKAdvTemplate(std::string templateId, const Json& templateData, const QKAdvObjectBase::Callback& factory);

    std::string templateId;
    Json templateData;
    bool initSuccess = false;
    std::string moduleName;
    QKAdvEnum::RewardType rewardType = QKAdvEnum::RewardType::show;
    std::vector<std::string> args;
    std::vector<std::shared_ptr<QKAdvObjectBase>> advObjectArray;
    std::vector<int> argWeights;
    std::vector<int> loadTypes;
    std::string exp;

    QKAdvAD createAdvAD(const std::shared_ptr<QKAdvItem>& advItem);
    void openAdv(const QKAdvDelegate::Ptr& dele);

    // The working lists of one request at this level.
    struct Attempt {
        std::string templateId;
        QKAdvEnum::RewardType rewardType;
        std::vector<std::weak_ptr<QKAdvObjectBase>> objects;
        std::vector<int> weights;
    };
    static void findAdvObjectToOpenAdv(const QKAdvDelegate::Ptr& dele, const std::shared_ptr<Attempt>& attempt);

private:
    Tools::QKEvalExp::Compiled compiledExp_;
};

} // namespace QKSDK::Base::Ad
