// A view: a UI component whose content is built after construction from one package
// item ("ui://pkg/item") and whose exported nodes are then bound to its fields.
//
//   auto v = std::make_shared<ViewMyThing>();   // views live in std::shared_ptr
//   v->create([](bool ok) { ... });
//
// create(): a missing package is loaded first (from "Assets/Game/wexa/<pkg>/<pkg>",
// through ResLoader::loadWexPackageAsync unless a test installs its own loader); then onPrepareData, the preload task list filled
// by onAddPreLoadRes, and on its success: content added and placed, getExportNodeNames,
// the callback with true, onCreate, and the calls queued by callIfLoaded in order.
// When the content cannot be made (no package, no item, a failed preload) the callback
// receives false and the view returns to new, so it can be created again.
#pragma once
#include "framework/event/IEventListener.h"
#include "framework/utils/Callbacks.h"
#include "framework/view/IView.h"
#include "platform/wexa/Component.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TaskManager;
namespace kestle {
class Transform;
}

class ViewBase : public wexa::Component, public IView, public IEventListener {
public:
    // Loads the package at an address ("Assets/Game/wexa/load/load") and reports once,
    // later or at once. The default is ResLoader::loadWexPackageAsync; null restores it.
    using PackageLoader = std::function<void(const std::string& address, SuccessCallback done)>;
    static void setPackageLoader(PackageLoader loader);
    static void loadPackage(const std::string& address, SuccessCallback done);

    ViewBase();
    ~ViewBase() override;

    std::string viewName;
    std::shared_ptr<wexa::Component> resNode;
    std::any context;
    std::vector<EmptyCallback> delayCalls;

    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return loading_; }
    void setContext(std::any c) { context = std::move(c); }
    // The engine transform behind resNode; null without content (or without an engine).
    kestle::Transform* resTransform() const;

    // IView
    std::string getSourceName() override;
    void getExportNodeNames() override;
    void onCreate() override {}
    IView* bindObject(wexa::Component*) override { return this; }
    bool isListenerValid() override { return !isDisposed(); }

    virtual void create(SuccessCallback callback = nullptr);
    virtual void onPrepareData() {}
    virtual void onAddPreLoadRes(TaskManager&) {}
    virtual void show() { setVisible(true); }
    virtual void hide() { setVisible(false); }
    virtual void setTop();
    virtual void setBottom();

    void callIfLoaded(EmptyCallback fn);
    void dispose() override;
    void Dispose() { dispose(); }

    // The item part of a "ui://pkg/item" address; the package part.
    static std::string itemNameOf(const std::string& source);
    static std::string packageNameOf(const std::string& source);

protected:
    std::shared_ptr<ViewBase> viewSelf() { return std::static_pointer_cast<ViewBase>(shared_from_this()); }

private:
    void buildContent(const std::string& source, SuccessCallback callback);
    void finishCreate(std::shared_ptr<wexa::Component> content, SuccessCallback callback);
    void failCreate(const SuccessCallback& callback);

    bool loaded_ = false;
    bool loading_ = false;
};
