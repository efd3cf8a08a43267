// QKGoldFingerInputEventTrigger: the event trigger on the debug panel's input fields.
// Selecting the field makes it the one the on-screen keyboard types into
// (QKGoldFingerManager::AttachFocusedInput); deselecting only logs. The trigger's own
// listeners run in both cases. Developer builds only.
#pragma once
#if HOLE_DEBUG_TOOLS
#include "platform/kestle/ui/EventTrigger.h"

#include <string>

namespace QKSDK::GoldFinger {

class QKGoldFingerInputEventTrigger : public kestle::ui::EventTrigger {
public:
    static inline const std::string TAG = "QKGoldFingerInputEventTrigger";
    void onSelect(kestle::ui::PointerEventData& e) override;
    void onDeselect(kestle::ui::PointerEventData& e) override;
};

} // namespace QKSDK::GoldFinger
#endif
