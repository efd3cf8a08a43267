// QKStorageManager: the SDK's storage facade. Every operation forwards, arguments
// unchanged, to the current back end (a QKStorageInterface); the back end starts as the
// built-in QKCacheStorage and may be replaced once, by the first module that offers
// itself (storageDelegate); later offers are ignored.
//
//   QKStorageManager::setStorage("testUserId", "42");
//   auto v = QKStorageManager::getStorage("testUserId", "");   // "" counts as missing
//
// Main thread only (the singleton's creation is locked).
#pragma once
#include "qksdk/Tools/QKSingleton.h"
#include "qksdk/Tools/QKStorageInterface.h"

#include <functional>
#include <memory>

namespace QKSDK::Tools {

class QKStorageManager : public QKSingleton<QKStorageManager> {
public:
    static inline const std::string TAG = "Tools/QKStorageManager";

    QKStorageManager();

    // The stored text; `def` when there is none or it is empty.
    static std::string getStorage(const std::string& key, const std::string& def = "");
    static void setStorage(const std::string& key, const std::string& value);
    static void readFile(const std::string& file, const QKStorageInterface::TextAction& action);
    static void readFile(const std::string& file, const QKStorageInterface::BytesAction& action);
    static std::optional<std::string> readFileSync(const std::string& file);
    static std::optional<Bytes> readFileByteSync(const std::string& file);
    static void writeFile(const std::string& file, const std::string& data);
    static void writeFile(const std::string& file, const Bytes& data);
    static void deleteFile(const std::string& file);
    // Clears through the back end; when it reports success, runs onDataCleared so that
    // in-memory copies of stored data (the game's save record) are dropped as well and
    // not written back.
    static bool clearData();
    static inline std::function<void()> onDataCleared;

    // Replaces the back end while it is still the built-in one (or derived from it),
    // logging "设置存档module:" + the new back end's class name. A null one is ignored.
    static void storageDelegate(std::shared_ptr<QKStorageInterface> delegate);
    static std::shared_ptr<QKStorageInterface> currentDelegate();

private:
    std::shared_ptr<QKStorageInterface> _storageDelegate;
};

// The class name without namespaces, for log lines ("QKModuleDemo").
std::string QKShortClassName(const std::type_info& type);

} // namespace QKSDK::Tools
