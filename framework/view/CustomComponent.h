// A widget of the game built by the UI library from its package item.
#pragma once
#include "framework/view/CustomWidget.h"
#include "platform/wexa/Component.h"

class CustomComponent : public CustomWidget<wexa::Component> {
public:
    using CustomWidget<wexa::Component>::CustomWidget;
};
