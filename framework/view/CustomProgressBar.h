// A widget of the game built by the UI library from its package item.
#pragma once
#include "framework/view/CustomWidget.h"
#include "platform/wexa/ProgressBar.h"

class CustomProgressBar : public CustomWidget<wexa::ProgressBar> {
public:
    using CustomWidget<wexa::ProgressBar>::CustomWidget;
};
