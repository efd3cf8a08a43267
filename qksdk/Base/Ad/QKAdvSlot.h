// QKAdvSlot: one ad slot of the show list, the id the game requests (and its sub ids,
// "subAids"): schemes drawn by weight and a request cool-down ("rcd", ms).
//
// Serving a request: refuse inside the cool-down, start a new cool-down (also for a
// request that then fails), draw one scheme by weight (the first when the draw chooses
// none) and show it. A slot whose required members are missing stays not initialised
// and refuses every request.
#pragma once
#include "qksdk/Base/Ad/QKAdvAD.h"
#include "qksdk/Base/Ad/QKAdvScheme.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvSlot : public std::enable_shared_from_this<QKAdvSlot> {
public:
    static inline const std::string TAG = "trimAd/QKAdvSlot";
    using Json = nlohmann::ordered_json;

    QKAdvSlot(std::string slotId, const Json& slotData, const QKAdvTemplate::Callback& lookup);

    std::string slotId;
    Json slotData;
    bool initSuccess = false;
    std::vector<std::shared_ptr<QKAdvScheme>> schemes;
    std::vector<std::string> subAids;
    int rcd = 0;
    int64_t lastRequestTime = 0;

    QKAdvAD createAdvAD(const std::shared_ptr<QKAdvItem>& advItem);
    void openAdv(const QKAdvDelegate::Ptr& dele);
    std::shared_ptr<QKAdvScheme> getAvailableScheme() const;
};

} // namespace QKSDK::Base::Ad
