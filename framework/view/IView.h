// The interface of bindable views: panels, plain views and the widgets the UI library
// builds from package items.
#pragma once
#include <string>

namespace wexa {
class Component;
}

class IView {
public:
    virtual ~IView() = default;
    // "ui://" + package + "/" + item.
    virtual std::string getSourceName() = 0;
    // The binder: stores the exported "cc_"/"CC_" nodes in the fields and binds the
    // buttons to their on_click_ handlers.
    virtual void getExportNodeNames() = 0;
    virtual void onCreate() = 0;
    // Returns the view itself; the component is ignored.
    virtual IView* bindObject(wexa::Component* com) = 0;
};
