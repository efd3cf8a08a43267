// QKStorageInterface: the SDK's storage back end. QKStorageManager forwards every
// storage operation to the current back end; the built-in one is QKCacheStorage (plain
// files under the persistent data folder), and a channel module may offer its own.
//
// The two readFile overloads differ by their callback type; pass a lambda with an
// explicit parameter type (std::optional<std::string> or std::optional<Bytes>).
#pragma once
#include "qksdk/Tools/QKTools.h"

#include <functional>
#include <optional>
#include <string>

namespace QKSDK::Tools {

class QKStorageInterface {
public:
    using TextAction = std::function<void(std::optional<std::string>)>;
    using BytesAction = std::function<void(std::optional<Bytes>)>;

    virtual ~QKStorageInterface() = default;

    virtual std::optional<std::string> hook_getStorage(const std::string& key) = 0;
    virtual void hook_setStorage(const std::string& key, const std::string& data) = 0;
    virtual void hook_readFile(const std::string& file, const TextAction& action) = 0;
    virtual void hook_readFile(const std::string& file, const BytesAction& action) = 0;
    virtual void hook_writeFile(const std::string& file, const std::string& data) = 0;
    virtual void hook_writeFile(const std::string& file, const Bytes& data) = 0;
    virtual void hook_deleteFile(const std::string& file) = 0;
    virtual std::optional<std::string> hook_readFileSync(const std::string& file) = 0;
    virtual std::optional<Bytes> hook_readFileByteSync(const std::string& file) = 0;
    virtual bool hook_clearData() = 0;
};

} // namespace QKSDK::Tools
