// A widget of the game built by the UI library from its package item.
#pragma once
#include "framework/view/CustomWidget.h"
#include "platform/wexa/Button.h"

class CustomButton : public CustomWidget<wexa::Button> {
public:
    using CustomWidget<wexa::Button>::CustomWidget;
};
