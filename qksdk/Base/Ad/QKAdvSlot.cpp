/*
 * Builds a slot from its configuration and passes each accepted request on to one of its schemes.
 * The constructor needs both lists, schemes and subAids, before it marks the slot initialised, and
 * getAvailableScheme draws from the schemes it kept. openAdv checks initialisation first and the
 * cool-down second, and reports a refusal by adding an error to the delegate before marking it
 * failed.
 */
#include "qksdk/Base/Ad/QKAdvSlot.h"

#include "qksdk/Base/Ad/QKAdvWeightedDraw.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base::Ad {

using Tools::QKError;
using Tools::QKLog;
using Tools::QKTools;

QKAdvSlot::QKAdvSlot(std::string id, const Json& data, const QKAdvTemplate::Callback& lookup)
    : slotId(std::move(id)), slotData(data) {
    rcd = QKTools::getParseIntValue(data, "rcd", 0);
    const Json* schemeList = QKTools::GetJsonData(data, "schemes");
    if (!schemeList || !schemeList->is_array()) {
        QKLog::logWarning(TAG, "【警告】广告位【 " + slotId + " 】缺少必配字段schemes,或该字段格式非法");
        return;
    }
    const Json* subs = QKTools::GetJsonData(data, "subAids");
    if (!subs || !subs->is_array()) {
        QKLog::logWarning(TAG, "【警告】广告位【 " + slotId + " 】缺少必配字段subAids,或该字段格式非法");
        return;
    }
    for (const auto& s : *subs) {
        // Integer ids are kept as text, so 123 becomes "123"; other kinds are skipped.
        if (s.is_string()) subAids.push_back(s.get<std::string>());
        else if (s.is_number_integer()) subAids.push_back(s.dump());
    }
    for (const auto& s : *schemeList) {
        auto scheme = std::make_shared<QKAdvScheme>(s, lookup);
        // A scheme without a tids array is dropped here and takes no part in the draw.
        if (scheme->initSuccess) schemes.push_back(std::move(scheme));
    }
    initSuccess = true;
}

QKAdvAD QKAdvSlot::createAdvAD(const std::shared_ptr<QKAdvItem>& advItem) {
    return QKAdvAD::forLevel(shared_from_this(), advItem);
}

std::shared_ptr<QKAdvScheme> QKAdvSlot::getAvailableScheme() const {
    if (schemes.empty()) return nullptr;
    std::vector<int> weights;
    weights.reserve(schemes.size());
    for (const auto& s : schemes) weights.push_back(s->weight);
    // For weights 30 and 70, a roll up to 30 gives the first scheme and a higher one the second.
    auto chosen = QKAdvWeightedDraw::pick(weights, QKAdvWeightedDraw::NO_CAP);
    return schemes[chosen.value_or(0)];
}

void QKAdvSlot::openAdv(const QKAdvDelegate::Ptr& dele) {
    const std::string advId = dele->advItem ? dele->advItem->advId : slotId;
    if (!initSuccess) {
        dele->addError(QKError(0, "该广告位【" + advId + "】未初始化成功，请检查配置", "QKAdvSlot"));
        dele->setIsFail();
        return;
    }
    const int64_t now = QKTools::GetTimeStamp();
    // Zero means no request has been accepted yet. With rcd 5000 and a last request at 10000, a
    // request at 14999 is refused and one at 15000 goes through.
    if (lastRequestTime > 0 && now - lastRequestTime < rcd) {
        dele->addError(QKError(0, "该广告位【" + advId + "】处在CD中", "QKAdvSlot"));
        dele->setIsFail();
        return;
    }
    lastRequestTime = now;
    auto scheme = getAvailableScheme();
    if (!scheme) {
        dele->addError(QKError(0, "该广告位【" + advId + "】没有合适的策略", "QKAdvSlot"));
        dele->setIsFail();
        return;
    }
    QKAdvAD handle = scheme->createAdvAD(dele->advItem);
    handle.bindSupDele(dele);
    handle.show(QKAdvEnum::RewardType::show);
}

} // namespace QKSDK::Base::Ad
