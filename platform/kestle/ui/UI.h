// The engine's canvas UI in one include: canvases and scalers, rect transforms,
// graphics, controls, layout and the event system. See each header for its part.
#pragma once
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/Dropdown.h"
#include "platform/kestle/ui/EventSystem.h"
#include "platform/kestle/ui/EventTrigger.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/InputField.h"
#include "platform/kestle/ui/Layout.h"
#include "platform/kestle/ui/RectTransform.h"
#include "platform/kestle/ui/ScrollRect.h"
#include "platform/kestle/ui/Selectable.h"
#include "platform/kestle/ui/TextMetrics.h"
#include "platform/kestle/ui/UiEvent.h"
