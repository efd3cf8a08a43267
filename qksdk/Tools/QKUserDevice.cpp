/*
 * Keeps one device id and a cached channel open id in the singleton's state. Init restores the id
 * from storage or creates and saves one; uuid and isNewUser only read what it left. Open id
 * requests go to the registered delegate until an answer has been cached.
 */
#include "qksdk/Tools/QKUserDevice.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

namespace QKSDK::Tools {

void QKUserDevice::Init() {
    std::string stored = QKStorageManager::getStorage(STORAGE_KEY, "");
    if (!stored.empty()) {
        // Parsing with exceptions off turns a damaged record into a discarded value; _uuid then
        // stays empty and a new id is made.
        auto j = nlohmann::ordered_json::parse(stored, nullptr, false);
        if (!j.is_discarded()) _uuid = QKTools::getStringValue(j, "uuid", "");
    }
    if (!_uuid.empty()) return;

    _uuid = QKTools::generateUUID() + "_" + Base::QKCop::copChannelId();
    nlohmann::ordered_json record = {{"uuid", _uuid}};
    QKStorageManager::setStorage(STORAGE_KEY, record.dump());
    _isNewUser = true;
}

std::string QKUserDevice::uuid() { return Instance()._uuid; }
bool QKUserDevice::isNewUser() { return Instance()._isNewUser; }
std::string QKUserDevice::gameName() { return Base::QKConfig::getStringValue("s_game_name", ""); }

void QKUserDevice::registerDelegate(std::shared_ptr<Delegate> delegate) {
    auto& self = Instance();
    // Registering the same delegate again keeps the cached open id.
    if (self._userDelegate == delegate) return;
    self._userDelegate = std::move(delegate);
    self.channelOpenId.reset();
}

std::shared_ptr<QKUserDevice::Delegate> QKUserDevice::userDelegate() { return Instance()._userDelegate; }

void QKUserDevice::getOpenId(TextCallback success, TextCallback fail) {
    auto& self = Instance();
    if (self.channelOpenId) {
        if (success) success(*self.channelOpenId);
        return;
    }
    if (self._userDelegate) {
        // The callback holds this pointer to compare it with the delegate registered when the
        // answer arrives; the caller gets the answer even if it is stale.
        auto asked = self._userDelegate;
        asked->getOpenId(
            [success, asked](const std::string& openId) {
                auto& me = Instance();
                // An answer from a delegate that was replaced meanwhile is not cached.
                if (me._userDelegate == asked) me.channelOpenId = openId;
                if (success) success(openId);
            },
            fail);
        return;
    }
    if (fail) fail("QKUserDevice unsupport");
}

} // namespace QKSDK::Tools
