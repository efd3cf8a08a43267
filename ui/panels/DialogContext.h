// The context of the common dialog PanelDialog: its text and what runs after yes or no.
#pragma once
#include <functional>
#include <string>

struct DialogContext {
    std::string title; // not shown
    std::string desc;
    std::function<void()> onYes; // may be empty
    std::function<void()> onNo;  // may be empty
};
