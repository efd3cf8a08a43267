/*
 * Turns one scheme's configuration into parallel lists of templates and weights, then serves
 * requests from them. Construction keeps only ids that the lookup resolves. openAdv checks the
 * show rule, copies the lists into an Attempt and hands over to findTemplateToOpenAdv, which draws
 * one template, removes it and shows it. A failure comes back through the onError handler, which
 * calls findTemplateToOpenAdv again with the shorter lists until one succeeds or none is left.
 */
#include "qksdk/Base/Ad/QKAdvScheme.h"

#include "qksdk/Base/Ad/QKAdvExpManager.h"
#include "qksdk/Base/Ad/QKAdvWeightedDraw.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <algorithm>

namespace QKSDK::Base::Ad {

using Tools::QKError;
using Tools::QKLog;
using Tools::QKTools;

QKAdvScheme::QKAdvScheme(const Json& data, const QKAdvTemplate::Callback& lookup) : schemeData(data) {
    exp = QKTools::getStringValue(data, "exp", "");
    compiledExp_ = Tools::QKEvalExp::compile(exp);
    weight = std::min(QKTools::getParseIntValue(data, "weight", 100), 100);
    const std::string warning = "【警告】策略【 " + data.dump(-1, ' ', false, Json::error_handler_t::replace) +
                                " 】缺少必配字段tids,或该字段格式非法";
    const Json* ids = QKTools::GetJsonData(data, "tids");
    if (!ids || !ids->is_array()) {
        QKLog::logWarning(TAG, warning);
        return;
    }
    const Json* weights = QKTools::GetJsonData(data, "tidWeights");
    for (size_t i = 0; i < ids->size(); ++i) {
        // The weight is read at the id's position in the configuration, so a skipped id does not
        // shift the weights of later ones.
        const int w = QKAdvWeightedDraw::intAt(weights, i, 100);
        const Json& id = (*ids)[i];
        if (!id.is_string()) continue;
        auto t = lookup ? lookup(id.get<std::string>()) : nullptr;
        if (!t) {
            QKLog::logWarning(TAG, warning);
            continue;
        }
        tids.push_back(id.get<std::string>());
        templates.push_back(std::move(t));
        tidWeights.push_back(w);
    }
    // Also set when no id resolved; a request that passes the rule then fails because the draw
    // finds nothing.
    initSuccess = true;
}

QKAdvAD QKAdvScheme::createAdvAD(const std::shared_ptr<QKAdvItem>& advItem) {
    return QKAdvAD::forLevel(shared_from_this(), advItem);
}

void QKAdvScheme::openAdv(const QKAdvDelegate::Ptr& dele) {
    if (!QKAdvExpManager::calcExp(exp, compiledExp_)) {
        dele->addError(QKError(0, "该策略 calcExp false exp:" + exp, "QKAdvScheme"));
        dele->setIsFail();
        return;
    }
    // The search erases entries as it goes, so it works on copies and the scheme's own lists stay
    // whole for later requests.
    auto attempt = std::make_shared<Attempt>();
    attempt->templates = templates;
    attempt->weights = tidWeights;
    findTemplateToOpenAdv(dele, attempt);
}

void QKAdvScheme::findTemplateToOpenAdv(const QKAdvDelegate::Ptr& dele, const std::shared_ptr<Attempt>& attempt) {
    // An empty list, or one whose weights add up to nothing, is exhausted.
    auto chosen = QKAdvWeightedDraw::pick(attempt->weights, 100);
    if (!chosen) {
        dele->addError(QKError(0, "该策略 所有模板都不可用", "QKAdvScheme"));
        dele->setIsFail();
        return;
    }
    auto t = attempt->templates[*chosen];
    attempt->templates.erase(attempt->templates.begin() + static_cast<std::ptrdiff_t>(*chosen));
    attempt->weights.erase(attempt->weights.begin() + static_cast<std::ptrdiff_t>(*chosen));

    QKAdvAD handle = t->createAdvAD(dele->advItem);
    handle.bindSupDele(dele);
    std::weak_ptr<QKAdvDelegate> weakDele = dele;
    // The handler keeps the attempt alive but holds the delegate weakly, so the search stops once
    // the delegate is gone.
    handle.onError([weakDele, attempt](const std::vector<QKError>& errs) {
        auto d = weakDele.lock();
        if (!d) return;
        d->addError(std::nullopt, &errs);
        findTemplateToOpenAdv(d, attempt);
    });
    handle.show(QKAdvEnum::RewardType::show);
}

} // namespace QKSDK::Base::Ad
