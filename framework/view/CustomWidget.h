// The shared shape of the widget bases (CustomComponent, CustomButton,
// CustomProgressBar, CustomSlider): a UI library object that the library builds from
// its package item (wexa::Factory::bind) and that then runs its binder and onCreate.
#pragma once
#include "framework/event/IEventListener.h"
#include "framework/view/IView.h"
#include "platform/kestle/Log.h"

#include <any>
#include <exception>
#include <stdexcept>
#include <string>

template <class Base>
class CustomWidget : public Base, public IView, public IEventListener {
public:
    CustomWidget() = default;
    // The context is not used.
    explicit CustomWidget(const std::any&) {}

    std::string getSourceName() override { throw std::logic_error("not implemented: getSourceName"); }
    void getExportNodeNames() override { throw std::logic_error("not implemented: getExportNodeNames"); }
    void onCreate() override {}
    IView* bindObject(wexa::Component*) override { return this; }
    bool isListenerValid() override { return !this->isDisposed(); }

    // Right after the library's own construction: bind, then onCreate. A failing
    // binder is logged; the library's build goes on.
    void onConstruct() override {
        try {
            getExportNodeNames();
            onCreate();
        } catch (const std::exception& e) {
            kestle::Log::error(std::string("CustomWidget.onConstruct: ") + e.what());
        }
    }
};
