// Module base: configuration state, queued actions and the storage back-end offer.
#include "qksdk/Modules/QKModuleBase.h"

#include "qksdk/Modules/QKModuleHost.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKUserDevice.h"

namespace QKSDK::Base {

using Tools::QKLog;

namespace {
std::shared_ptr<QKModuleHost>& hostSlot() {
    // Function-local, so the slot is constructed on first use, even when that comes from another
    // file's static initialisation.
    static std::shared_ptr<QKModuleHost> host;
    return host;
}
} // namespace

void QKModuleHost::setCurrent(std::shared_ptr<QKModuleHost> host) { hostSlot() = std::move(host); }
std::shared_ptr<QKModuleHost> QKModuleHost::current() { return hostSlot(); }
void QKModuleHost::send(const std::string& path, const nlohmann::ordered_json& data, bool lineUp) {
    // The copied pointer keeps the host alive for the whole call, even if handling the message
    // replaces the current host.
    if (auto h = hostSlot()) {
        h->SendMsgToGame(path, data, lineUp);
        return;
    }
    QKLog::logWarning("QKModuleHost", "no SDK manager, reply dropped: " + path);
}

void QKModuleBase::configSuccess(bool value) {
    if (configSuccess_ || !value) return;
    // Set before OnInitModule, so an action passed to OnInitWithAction from inside it runs at
    // once, ahead of those already queued.
    configSuccess_ = true;
    OnInitModule();
    while (!initActionList_.empty()) {
        // Taken off the queue before it runs. Empty actions are skipped here because
        // OnInitWithAction queues them unchecked.
        Action a = std::move(initActionList_.front());
        initActionList_.pop_front();
        if (a) a();
    }
}

void QKModuleBase::OnInitWithAction(Action action) {
    if (configSuccess_) {
        if (action) action();
    } else {
        initActionList_.push_back(std::move(action));
    }
}

void QKModuleBase::startModule(const std::string& className) {
    className_ = className;
    QKLog::logInfo(TAG, className);
    InitModule();
}

void QKSdkModule::InitModule() {
    // Offered before InitSDKModule, which by default configures the module at once and so runs
    // OnInitModule and the queued actions. shared_from_this needs an owning shared_ptr, so this
    // cannot move into a constructor.
    if (auto storage = std::dynamic_pointer_cast<Tools::QKStorageInterface>(shared_from_this()))
        Tools::QKStorageManager::storageDelegate(storage);
    InitSDKModule();
}

bool QKSdkModule::BNewUser() { return Tools::QKUserDevice::isNewUser(); }
void QKSdkModule::getOpenId(TextCallback, TextCallback) {}
void QKSdkModule::ResponseQueryShareResult(int, const std::string&, int, const std::string&) {}

} // namespace QKSDK::Base
