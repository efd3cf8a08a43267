/*
 * Static calls that each fetch the one manager instance and pass the work to the back end it
 * holds. That pointer is set in the constructor and replaced only by a non-null one, so the
 * forwarding calls use it unchecked. Clearing also notifies a callback, and a new back end is
 * accepted only while the current one is a QKCacheStorage.
 */
#include "qksdk/Tools/QKStorageManager.h"

#include "qksdk/Tools/QKCacheStorage.h"
#include "qksdk/Tools/QKLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace QKSDK::Tools {

std::string QKShortClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // Arguments go first because they may hold "::" themselves: "a::Box<b::Item>" becomes
    // "a::Box", then "Box". The other order would leave "Item>".
    std::free(demangled);
    // Cut template arguments, then namespaces.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    if (auto sep = name.rfind("::"); sep != std::string::npos) name.erase(0, sep + 2);
    return name;
}

QKStorageManager::QKStorageManager() : _storageDelegate(std::make_shared<QKCacheStorage>()) {}

std::string QKStorageManager::getStorage(const std::string& key, const std::string& def) {
    auto v = Instance()._storageDelegate->hook_getStorage(key);
    // A stored empty text can't be told from a missing one here; readFileSync passes the optional
    // on, so there the two stay distinct.
    return (v && !v->empty()) ? *v : def;
}

void QKStorageManager::setStorage(const std::string& key, const std::string& value) {
    Instance()._storageDelegate->hook_setStorage(key, value);
}

void QKStorageManager::readFile(const std::string& file, const QKStorageInterface::TextAction& action) {
    Instance()._storageDelegate->hook_readFile(file, action);
}

void QKStorageManager::readFile(const std::string& file, const QKStorageInterface::BytesAction& action) {
    Instance()._storageDelegate->hook_readFile(file, action);
}

std::optional<std::string> QKStorageManager::readFileSync(const std::string& file) {
    return Instance()._storageDelegate->hook_readFileSync(file);
}

std::optional<Bytes> QKStorageManager::readFileByteSync(const std::string& file) {
    return Instance()._storageDelegate->hook_readFileByteSync(file);
}

void QKStorageManager::writeFile(const std::string& file, const std::string& data) {
    Instance()._storageDelegate->hook_writeFile(file, data);
}

void QKStorageManager::writeFile(const std::string& file, const Bytes& data) {
    Instance()._storageDelegate->hook_writeFile(file, data);
}

void QKStorageManager::deleteFile(const std::string& file) { Instance()._storageDelegate->hook_deleteFile(file); }

bool QKStorageManager::clearData() {
    const bool cleared = Instance()._storageDelegate->hook_clearData();
    // After a failed clear the callback is skipped, so in-memory copies stay. The test for an
    // empty callback is needed because calling one throws.
    if (cleared && onDataCleared) onDataCleared();
    return cleared;
}

void QKStorageManager::storageDelegate(std::shared_ptr<QKStorageInterface> delegate) {
    if (!delegate) return;
    auto& self = Instance();
    if (!dynamic_cast<QKCacheStorage*>(self._storageDelegate.get())) return;
    // typeid on a reference to a polymorphic class gives the object's real class, not
    // QKStorageInterface.
    const QKStorageInterface& offered = *delegate;
    QKLog::logInfo(TAG, "设置存档module:" + QKShortClassName(typeid(offered)));
    self._storageDelegate = std::move(delegate);
}

std::shared_ptr<QKStorageInterface> QKStorageManager::currentDelegate() { return Instance()._storageDelegate; }

} // namespace QKSDK::Tools
