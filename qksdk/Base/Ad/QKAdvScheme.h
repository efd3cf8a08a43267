// QKAdvScheme: one scheme of an ad slot: template ids ("tids") with their weights, a
// show rule ("exp") and the scheme's own weight in its slot (at most 100).
//
// Serving a request tries the scheme's templates one after another by weight until
// one succeeds; every failed template's errors are gathered on the scheme's delegate
// and the scheme gives up with "该策略 所有模板都不可用". A false show rule fails the
// request at once (the slot does not try another scheme).
#pragma once
#include "qksdk/Base/Ad/QKAdvAD.h"
#include "qksdk/Base/Ad/QKAdvTemplate.h"
#include "qksdk/Tools/QKEvalExp.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvScheme : public std::enable_shared_from_this<QKAdvScheme> {
public:
    static inline const std::string TAG = "trimAd/QKAdvScheme";
    using Json = nlohmann::ordered_json;

    QKAdvScheme(const Json& schemeData, const QKAdvTemplate::Callback& lookup);

    Json schemeData;
    bool initSuccess = false;
    std::vector<std::string> tids;
    std::vector<std::shared_ptr<QKAdvTemplate>> templates;
    std::vector<int> tidWeights;
    std::string exp;
    int weight = 100;

    QKAdvAD createAdvAD(const std::shared_ptr<QKAdvItem>& advItem);
    void openAdv(const QKAdvDelegate::Ptr& dele);

    struct Attempt {
        std::vector<std::shared_ptr<QKAdvTemplate>> templates;
        std::vector<int> weights;
    };
    static void findTemplateToOpenAdv(const QKAdvDelegate::Ptr& dele, const std::shared_ptr<Attempt>& attempt);

private:
    Tools::QKEvalExp::Compiled compiledExp_;
};

} // namespace QKSDK::Base::Ad
