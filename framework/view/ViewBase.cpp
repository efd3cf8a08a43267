/*
 * Builds a view's content in stages: create finds or loads the package, buildContent makes the
 * component and runs the preload list, and finishCreate attaches the result and releases the
 * queued calls. loading_ is true from the start of that chain until finishCreate or failCreate
 * ends it, and loaded_ is set from finishCreate on. The callbacks that wait for a load hold the
 * view only weakly, so a pending load does not keep it alive, and disposal is checked again before
 * content is attached.
 */
#include "framework/view/ViewBase.h"

#include "framework/res/ResLoader.h"
#include "framework/task/TaskManager.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Package.h"

#include <stdexcept>

namespace {
ViewBase::PackageLoader g_loader;
} // namespace

void ViewBase::setPackageLoader(PackageLoader loader) { g_loader = std::move(loader); }

void ViewBase::loadPackage(const std::string& address, SuccessCallback done) {
    if (g_loader) g_loader(address, std::move(done));
    else ResLoader::loadWexPackageAsync(address, std::move(done));
}

ViewBase::ViewBase() = default;
ViewBase::~ViewBase() = default;

std::string ViewBase::getSourceName() { throw std::logic_error("not implemented: getSourceName"); }
void ViewBase::getExportNodeNames() { throw std::logic_error("not implemented: getExportNodeNames"); }

std::string ViewBase::itemNameOf(const std::string& source) {
    const std::string prefix = "ui://";
    std::string rest = source.rfind(prefix, 0) == 0 ? source.substr(prefix.size()) : source;
    auto slash = rest.find('/');
    return slash == std::string::npos ? rest : rest.substr(slash + 1);
}

std::string ViewBase::packageNameOf(const std::string& source) {
    const std::string prefix = "ui://";
    if (source.rfind(prefix, 0) != 0) return "";
    std::string rest = source.substr(prefix.size());
    auto slash = rest.find('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

void ViewBase::create(SuccessCallback callback) {
    // A repeated call is answered with false and leaves the running or finished creation
    // untouched.
    if (loaded_ || loading_) {
        if (callback) callback(false);
        return;
    }
    std::string source = getSourceName();
    if (source.empty()) {
        kestle::Log::error("AsyncObject.create: can't find resourceName.");
        if (callback) callback(false);
        return;
    }
    loading_ = true;
    viewName = itemNameOf(source);
    if (wexa::Package::getItemByURL(source)) {
        buildContent(source, std::move(callback));
        return;
    }
    kestle::Log::info("异步加载资源:" + source);
    std::string pkg = packageNameOf(source);
    if (pkg.empty()) {
        buildContent(source, std::move(callback));
        return;
    }
    // viewSelf relies on shared_from_this, so a std::shared_ptr must already own the view here.
    std::weak_ptr<ViewBase> weak = viewSelf();
    // The load result is ignored: buildContent looks the item up again, and that decides between
    // success and failure.
    loadPackage("Assets/Game/wexa/" + pkg + "/" + pkg, [weak, source, callback](bool) {
        auto self = weak.lock();
        if (!self) {
            if (callback) callback(false);
            return;
        }
        self->buildContent(source, callback);
    });
}

void ViewBase::failCreate(const SuccessCallback& callback) {
    // Back to new: the opener learns of the failure and may try again.
    loading_ = false;
    // loading_ is already false, so the callback can call create again at once.
    if (callback) callback(false);
}

void ViewBase::buildContent(const std::string& source, SuccessCallback callback) {
    // The view may have been disposed while its package was loading.
    if (isDisposed()) {
        failCreate(callback);
        return;
    }
    if (!wexa::Package::getItemByURL(source)) {
        kestle::Log::error("ViewBase.create: no package item " + source);
        failCreate(callback);
        return;
    }
    auto content = std::dynamic_pointer_cast<wexa::Component>(wexa::Package::createObjectFromURL(source));
    if (!content) {
        kestle::Log::error("ViewBase.create: " + source + " is not a component");
        failCreate(callback);
        return;
    }
    onPrepareData();
    auto tasks = std::make_shared<TaskManager>("", false);
    onAddPreLoadRes(*tasks);
    std::weak_ptr<ViewBase> weak = viewSelf();
    tasks->setLoadingCallback([weak, content, source, callback](bool ok) {
        auto self = weak.lock();
        if (!self) {
            if (callback) callback(false);
            return;
        }
        if (!ok) {
            kestle::Log::error("ViewBase.create: preload of " + source + " failed");
            // The content is not yet a child of the view, so it has to be disposed by itself.
            content->dispose();
            self->failCreate(callback);
            return;
        }
        if (self->isDisposed()) {
            content->dispose();
            self->failCreate(callback);
            return;
        }
        self->finishCreate(content, callback);
    });
    tasks->loadAll();
}

void ViewBase::finishCreate(std::shared_ptr<wexa::Component> content, SuccessCallback callback) {
    // Set before the callbacks below, so a callIfLoaded made from them runs at once, ahead of the
    // calls already queued.
    loaded_ = true;
    loading_ = false;
    resNode = content;
    setSize(content->width(), content->height());
    setPivot(content->pivotX(), content->pivotY(), content->pivotAsAnchor());
    addChild(content);
    // Content of 200 by 100 with pivot (0.5, 0.5) is placed at (100, 50).
    content->setXY(content->pivotX() * content->width(), content->pivotY() * content->height());
    // A throw from here on is caught and logged by the task list; the later steps
    // do not run.
    getExportNodeNames();
    if (callback) callback(true);
    onCreate();
    std::vector<EmptyCallback> calls;
    // The loop runs over a local list, so a call that disposes the view, which clears delayCalls,
    // does not disturb it.
    calls.swap(delayCalls);
    for (auto& c : calls) {
        if (c) c();
    }
}

kestle::Transform* ViewBase::resTransform() const {
    if (!resNode || resNode->isDisposed()) return nullptr;
    auto* obj = resNode->displayObject();
    return obj ? &obj->transform() : nullptr;
}

void ViewBase::setTop() {
    if (auto* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
}

void ViewBase::setBottom() {
    if (auto* p = parent()) p->setChildIndex(this, 0);
}

void ViewBase::callIfLoaded(EmptyCallback fn) {
    if (isDisposed() || !fn) return;
    if (loaded_) fn();
    else delayCalls.push_back(std::move(fn));
}

// loading_ stays as it is: a load still under way meets the isDisposed check and ends in
// failCreate.
void ViewBase::dispose() {
    if (isDisposed()) return;
    resNode.reset();
    delayCalls.clear();
    wexa::Component::dispose();
}
