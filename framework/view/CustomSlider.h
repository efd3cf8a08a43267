// A widget of the game built by the UI library from its package item.
#pragma once
#include "framework/view/CustomWidget.h"
#include "platform/wexa/ProgressBar.h"

class CustomSlider : public CustomWidget<wexa::Slider> {
public:
    using CustomWidget<wexa::Slider>::CustomWidget;
};
