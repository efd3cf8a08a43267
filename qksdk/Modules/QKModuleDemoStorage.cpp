// The demo channel as the SDK's storage back end.
//
// SDK keys are preference entries under their own name; the game's text files are
// preference entries under FILE_PREF_PREFIX + the file name, so neither can overwrite
// the other; byte files live in P + "/game/" (P the persistent data folder).
//
// Values written before this back end took over (by the built-in QKCacheStorage, one
// file per key in P + "/qksdk/", text files in P + "/game/") are read through until the
// preference is written, so taking over loses nothing. Deleting a file removes both its
// text entry and its byte file. A failed read is logged and reads as nothing; a failed
// write or delete is logged and thrown on to the caller, as the built-in back end
// does, so the save record knows it was not written and tries again.
#include "qksdk/Modules/QKModuleDemo.h"

#include "platform/kestle/Application.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKPlayerPrefs.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"
#include "qksdk/UI/QKSimpleDialog.h"

#include <exception>

namespace QKSDK::Modules::QKModuleDemo {

using Tools::Bytes;
using Tools::QKLog;
using Tools::QKPlayerPrefs;
using Tools::QKTools;

namespace {

std::optional<std::string> gamePath(const std::string& file) {
    return QKTools::SafeJoin(QKTools::getCacheGamePath(), file, QKModuleDemo::TAG);
}
std::optional<std::string> legacyKeyPath(const std::string& key) {
    return QKTools::SafeJoin(QKTools::getCacheQKSDKPath(), key, QKModuleDemo::TAG);
}

// Runs `fn`; a thrown error is logged with the operation's name and gives `fallback`.
template <class T, class Fn> T guarded(const char* what, const std::string& name, T fallback, Fn&& fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        QKLog::logError(QKModuleDemo::TAG, std::string(what) + " " + name + " err：" + e.what());
    }
    return fallback;
}
// Runs `fn`; a thrown error is logged with the operation's name and thrown on.
template <class Fn> void reported(const char* what, const std::string& name, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        QKLog::logError(QKModuleDemo::TAG, std::string(what) + " " + name + " err：" + e.what());
        throw;
    }
}

std::string filePref(const std::string& file) { return QKModuleDemo::FILE_PREF_PREFIX + file; }

} // namespace

std::optional<std::string> QKModuleDemo::hook_getStorage(const std::string& key) {
    return guarded<std::optional<std::string>>("hook_getStorage", key, std::string(), [&]() -> std::optional<std::string> {
        if (auto v = QKPlayerPrefs::GetString(key)) return v;
        if (auto path = legacyKeyPath(key))
            if (auto old = QKTools::ReadAllText(*path)) return old;
        return std::string();
    });
}

void QKModuleDemo::hook_setStorage(const std::string& key, const std::string& data) {
    if (key.rfind(FILE_PREF_PREFIX, 0) == 0) {
        QKLog::logError(TAG, "hook_setStorage: the key " + key + " would name a game file; not stored");
        return;
    }
    reported("hook_setStorage", key, [&] { QKPlayerPrefs::SetString(key, data); });
}

void QKModuleDemo::hook_readFile(const std::string& file, const TextAction& action) {
    auto text = hook_readFileSync(file);
    if (action) action(std::move(text));
}

void QKModuleDemo::hook_readFile(const std::string& file, const BytesAction& action) {
    auto bytes = hook_readFileByteSync(file);
    if (action) action(std::move(bytes));
}

void QKModuleDemo::hook_writeFile(const std::string& file, const std::string& data) {
    reported("hook_writeFile", file, [&] { QKPlayerPrefs::SetString(filePref(file), data); });
}

void QKModuleDemo::hook_writeFile(const std::string& file, const Bytes& data) {
    auto path = gamePath(file);
    if (!path) return;
    reported("hook_writeFile", file, [&] { QKTools::WriteAllBytes(*path, data, true); });
}

void QKModuleDemo::hook_deleteFile(const std::string& file) {
    reported("hook_deleteFile", file, [&] {
        QKPlayerPrefs::DeleteKey(filePref(file));
        if (auto path = gamePath(file)) QKTools::DeleteFile(*path);
    });
}

std::optional<std::string> QKModuleDemo::hook_readFileSync(const std::string& file) {
    return guarded<std::optional<std::string>>("hook_readFileSync", file, std::string(), [&]() -> std::optional<std::string> {
        if (auto v = QKPlayerPrefs::GetString(filePref(file))) return v;
        // A text file the built-in back end wrote before this one took over.
        if (auto path = gamePath(file))
            if (auto old = QKTools::ReadAllText(*path)) return old;
        return std::string();
    });
}

std::optional<Bytes> QKModuleDemo::hook_readFileByteSync(const std::string& file) {
    auto path = gamePath(file);
    if (!path) return std::nullopt;
    return guarded<std::optional<Bytes>>("hook_readFileByteSync", file, std::nullopt,
                                         [&] { return QKTools::ReadAllBytes(*path); });
}

bool QKModuleDemo::hook_clearData() {
    QKLog::logInfo(TAG, "hook_clearData");
    // The app cannot start itself again, so confirming quits it, and the notice says so.
    UI::QKSimpleDialog::ShowDialog(CLEAR_TITLE, CLEAR_CONTENT, CLEAR_BUTTON, [] { kestle::Application::quit(); });
    return guarded<bool>("hook_clearData", "", false, [] {
        QKPlayerPrefs::DeleteAll();
        QKTools::DeleteDirectory(QKTools::getCacheQKSDKPath());
        QKTools::DeleteDirectory(QKTools::getCacheGamePath());
        return true;
    });
}

} // namespace QKSDK::Modules::QKModuleDemo
