/*
 * Turns a key or file name into a path under one of two roots and hands the work to QKTools. When
 * SafeJoin refuses a name there is no path, and the method then reads as nullopt or does nothing.
 * The callback reads are the synchronous reads with a call at the end, so no other thread is
 * involved here.
 */
#include "qksdk/Tools/QKCacheStorage.h"

#include "platform/kestle/Application.h"
#include "qksdk/Tools/QKPlayerPrefs.h"

namespace QKSDK::Tools {

namespace {
std::optional<std::string> keyPath(const std::string& key) {
    return QKTools::SafeJoin(QKTools::getCacheQKSDKPath(), key, QKCacheStorage::TAG);
}
std::optional<std::string> gamePath(const std::string& file) {
    return QKTools::SafeJoin(QKTools::getCacheGamePath(), file, QKCacheStorage::TAG);
}
} // namespace

std::optional<std::string> QKCacheStorage::hook_getStorage(const std::string& key) {
    auto path = keyPath(key);
    return path ? QKTools::ReadAllText(*path) : std::nullopt;
}

void QKCacheStorage::hook_setStorage(const std::string& key, const std::string& data) {
    if (auto path = keyPath(key)) QKTools::WriteAllText(*path, data);
}

// The action runs before this method returns, so whatever it uses must be ready before the call; a
// refused name reaches it as nullopt.
void QKCacheStorage::hook_readFile(const std::string& file, const TextAction& action) {
    auto text = hook_readFileSync(file);
    if (action) action(std::move(text));
}

void QKCacheStorage::hook_readFile(const std::string& file, const BytesAction& action) {
    auto bytes = hook_readFileByteSync(file);
    if (action) action(std::move(bytes));
}

void QKCacheStorage::hook_writeFile(const std::string& file, const std::string& data) {
    // The game's files (its save record among them) are synced before they replace the old.
    if (auto path = gamePath(file)) QKTools::WriteAllText(*path, data, true);
}

void QKCacheStorage::hook_writeFile(const std::string& file, const Bytes& data) {
    if (auto path = gamePath(file)) QKTools::WriteAllBytes(*path, data, true);
}

void QKCacheStorage::hook_deleteFile(const std::string& file) {
    if (auto path = gamePath(file)) QKTools::DeleteFile(*path);
}

std::optional<std::string> QKCacheStorage::hook_readFileSync(const std::string& file) {
    auto path = gamePath(file);
    return path ? QKTools::ReadAllText(*path) : std::nullopt;
}

std::optional<Bytes> QKCacheStorage::hook_readFileByteSync(const std::string& file) {
    auto path = gamePath(file);
    return path ? QKTools::ReadAllBytes(*path) : std::nullopt;
}

// Quitting comes last, so the preferences and both folders have been dealt with before the app is
// asked to stop. Nothing is checked on the way: true says that the steps ran, not that every file
// is gone.
bool QKCacheStorage::hook_clearData() {
    QKPlayerPrefs::DeleteAll();
    QKTools::DeleteDirectory(QKTools::getCacheQKSDKPath());
    QKTools::DeleteDirectory(QKTools::getCacheGamePath());
    kestle::Application::quit();
    return true;
}

} // namespace QKSDK::Tools
