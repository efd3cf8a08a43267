// QKSDKBridge: the road the middleware sends commands and file operations down. One
// bridge serves the whole run (the Android channel SDK or the in-process SDK).
//
// File names are relative names chosen by the caller ("record_zeph903", "a/b"); a
// name that would leave the bridge's folder ("..", absolute) is refused and logged.
// A text or byte read gives nothing (std::nullopt) where the back end has no file; the
// Android bridge reads a missing text file as "".
#pragma once
#include "qksdk/Tools/QKTools.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace QKSDK::Reflecter {

using Tools::Bytes;
using BoolCallback = std::function<void(bool)>;
using TextCallback = std::function<void(const std::string&)>;
// Same shapes as the SDK storage's actions: pass lambdas with an explicit parameter
// type (std::optional<std::string> or std::optional<Bytes>) to pick the overload.
using ReadTextCallback = std::function<void(std::optional<std::string>)>;
using ReadBytesCallback = std::function<void(std::optional<Bytes>)>;

// Raised by operations a bridge does not offer (byte files on Android).
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class QKSDKBridge {
public:
    virtual ~QKSDKBridge() = default;
    // `callback` gets the initialisation result; `resCallback` every later reply text.
    virtual void initSDK(BoolCallback callback, TextCallback resCallback) = 0;
    virtual void request(const std::string& cmd, TextCallback callback) = 0;
    virtual void readFile(const std::string& file, ReadTextCallback callback) = 0;
    virtual void readFile(const std::string& file, ReadBytesCallback callback) = 0;
    virtual std::optional<std::string> readFileSync(const std::string& file) = 0;
    virtual std::optional<Bytes> readFileByteSync(const std::string& file) = 0;
    virtual void writeFile(const std::string& file, const std::string& text) = 0;
    virtual void writeFile(const std::string& file, const Bytes& bytes) = 0;
    virtual void deleteFile(const std::string& file) = 0;
};

} // namespace QKSDK::Reflecter
