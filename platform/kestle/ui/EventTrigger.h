// Pointer and selection events of one object handed to listeners by event type; derived
// classes may override the handlers (call the base to keep the listeners).
#pragma once
#include "platform/kestle/ui/EventSystem.h"
#include "platform/kestle/ui/UiEvent.h"

#include <vector>

namespace kestle::ui {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Select, Deselect };

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    struct Entry {
        EventTriggerType eventID;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds a listener for one event type.
    void add(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    void onPointerEnter(PointerEventData& e) override { fire(EventTriggerType::PointerEnter, e); }
    void onPointerExit(PointerEventData& e) override { fire(EventTriggerType::PointerExit, e); }
    void onPointerDown(PointerEventData& e) override { fire(EventTriggerType::PointerDown, e); }
    void onPointerUp(PointerEventData& e) override { fire(EventTriggerType::PointerUp, e); }
    void onPointerClick(PointerEventData& e) override { fire(EventTriggerType::PointerClick, e); }
    void onSelect(PointerEventData& e) override { fire(EventTriggerType::Select, e); }
    void onDeselect(PointerEventData& e) override { fire(EventTriggerType::Deselect, e); }

private:
    void fire(EventTriggerType type, PointerEventData& e);
};

} // namespace kestle::ui
