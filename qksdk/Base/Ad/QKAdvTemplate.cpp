/*
 * Configures a template as a set of ad objects obtained from the factory, and serves a request by
 * trying them until one succeeds. The constructor fills four parallel lists, with one entry per
 * object it obtained. openAdv checks initialisation and the show rule, then gives
 * findAdvObjectToOpenAdv an Attempt with its own lists. That function draws an object, attaches
 * handlers to its handle and shows it; the error handler calls the function again with the same,
 * now shorter, Attempt. The handlers also feed the counters through QKAdvManager::updateExp.
 */
#include "qksdk/Base/Ad/QKAdvTemplate.h"

#include "qksdk/Base/Ad/QKAdvExpManager.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/Ad/QKAdvWeightedDraw.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base::Ad {

using Tools::QKError;
using Tools::QKLog;
using Tools::QKTools;
using C = QKAdvEnum::CountExp;


QKAdvTemplate::QKAdvTemplate(std::string id, const Json& data, const QKAdvObjectBase::Callback& factory)
    : templateId(std::move(id)), templateData(data) {
    exp = QKTools::getStringValue(data, "exp", "");
    compiledExp_ = Tools::QKEvalExp::compile(exp);
    moduleName = QKTools::getStringValue(data, "moduleName", "");
    if (moduleName.empty()) {
        QKLog::logWarning(TAG, "【警告】广告模板【 " + templateId + " 】缺少必配字段moduleName,或该字段格式非法");
        return;
    }
    rewardType = QKTools::getStringValue(data, "rewardType", "") == "click" ? QKAdvEnum::RewardType::click
                                                                           : QKAdvEnum::RewardType::show;
    const Json* argList = QKTools::GetJsonData(data, "args");
    if (!argList || !argList->is_array()) {
        QKLog::logWarning(TAG, "【警告】广告模板【 " + templateId + " 】缺少必配字段args,或该字段格式非法");
        return;
    }
    const Json* weights = QKTools::GetJsonData(data, "argWeightsData");
    const Json* loads = QKTools::GetJsonData(data, "loadTypes");
    for (size_t i = 0; i < argList->size(); ++i) {
        // Weight and load type are looked up by position in args, so a skipped argument does not
        // misalign later ones. A missing entry gives weight 100 and load type 0.
        const int weight = QKAdvWeightedDraw::intAt(weights, i, 100);
        const int loadType = QKAdvWeightedDraw::intAt(loads, i, 0);
        const Json& a = (*argList)[i];
        if (!a.is_string()) continue;
        const std::string arg = a.get<std::string>();
        auto obj = factory ? factory(moduleName, arg, loadType) : nullptr;
        if (!obj) {
            QKLog::logWarning(TAG, "【警告】广告模板【 " + templateId + ":" + arg + "】创建广告实例对象错误");
            continue;
        }
        args.push_back(arg);
        advObjectArray.push_back(std::move(obj));
        argWeights.push_back(weight);
        loadTypes.push_back(loadType);
    }
    // Set even when no object was created; a request that passes the rule then ends with the
    // exhausted error.
    initSuccess = true;
}

QKAdvAD QKAdvTemplate::createAdvAD(const std::shared_ptr<QKAdvItem>& advItem) {
    return QKAdvAD::forLevel(shared_from_this(), advItem);
}

void QKAdvTemplate::openAdv(const QKAdvDelegate::Ptr& dele) {
    const std::string desc = "Template:" + templateId;
    if (!initSuccess) {
        dele->addError(QKError(0, "该模板【" + templateId + "】未初始化成功，请检查配置", desc));
        dele->setIsFail();
        return;
    }
    if (!QKAdvExpManager::calcExp(exp, compiledExp_)) {
        dele->addError(QKError(0, "该模板 calcExp false exp:" + exp, desc));
        dele->setIsFail();
        return;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->templateId = templateId;
    attempt->rewardType = rewardType;
    // The attempt refers to the objects weakly, so a pending request does not keep them alive.
    attempt->objects.assign(advObjectArray.begin(), advObjectArray.end());
    attempt->weights = argWeights;
    findAdvObjectToOpenAdv(dele, attempt);
}

void QKAdvTemplate::findAdvObjectToOpenAdv(const QKAdvDelegate::Ptr& dele, const std::shared_ptr<Attempt>& attempt) {
    const std::string desc = "Template:" + attempt->templateId;
    std::shared_ptr<QKAdvObjectBase> obj;
    // An object that no longer exists is dropped without an error and the draw repeats on the
    // rest. Each pass removes one entry, so the loop ends.
    while (!obj) {
        // An empty list, or one whose weights add up to nothing, is exhausted.
        auto chosen = QKAdvWeightedDraw::pick(attempt->weights, 100);
        if (!chosen) {
            dele->addError(QKError(0, "该模板 所有广告对象都不可用", desc));
            dele->setIsFail();
            return;
        }
        obj = attempt->objects[*chosen].lock();
        attempt->objects.erase(attempt->objects.begin() + static_cast<std::ptrdiff_t>(*chosen));
        attempt->weights.erase(attempt->weights.begin() + static_cast<std::ptrdiff_t>(*chosen));
    }

    // The handlers capture plain copies because they can run after the template is gone.
    const std::string templateId = attempt->templateId;
    const QKAdvEnum::AdvType advType = obj->advType();
    QKAdvAD handle = obj->createAdvAD(dele->advItem);
    handle.bindSupDele(dele);
    // The leaf is owned by this level's delegate and by the ad object: it holds the
    // level weakly, so a level dropped by a retry above no longer hears its objects.
    std::weak_ptr<QKAdvDelegate> weakDele = dele;
    handle.onError([weakDele, attempt, templateId, advType](const std::vector<QKError>& errs) {
        QKLog::logInfo(TAG, "onError templateId:" + templateId);
        // Counted before the delegate is checked, so a failure still counts when the level that
        // asked no longer exists.
        QKAdvManager::updateExp(templateId, advType, C::fc);
        auto d = weakDele.lock();
        if (!d) return;
        d->addError(std::nullopt, &errs);
        findAdvObjectToOpenAdv(d, attempt);
    });
    handle.onShow([templateId, advType] {
        QKLog::logInfo(TAG, "onShow templateId:" + templateId);
        QKAdvManager::updateExp(templateId, advType, C::sc);
    });
    handle.onClick([templateId, advType] {
        QKLog::logInfo(TAG, "onClick templateId:" + templateId);
        QKAdvManager::updateExp(templateId, advType, C::cc);
    });
    handle.onClose([templateId, advType](bool isUserClose) {
        QKLog::logInfo(TAG, "onClose templateId:" + templateId + " isUserClose:" + (isUserClose ? "true" : "false"));
        if (isUserClose) QKAdvManager::updateExp(templateId, advType, C::mcc);
    });
    QKAdvEnum::RewardType type = attempt->rewardType;
    // Only the show rule on a video is changed; click stays click, and other ad types keep show.
    if (type == QKAdvEnum::RewardType::show && advType == QKAdvEnum::AdvType::video)
        type = QKAdvEnum::RewardType::CloseNotSkip;
    handle.show(type);
    // Counted once show returns. If the object fails during that call, its fc is counted and the
    // next object is tried before this rc.
    QKAdvManager::updateExp(templateId, advType, C::rc);
}

} // namespace QKSDK::Base::Ad
