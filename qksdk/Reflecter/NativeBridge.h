// NativeBridge: the middleware's road to the in-process SDK. Start and commands go to
// the SDK manager (QKSdkManager::Init / JsonAPI) unless another core is registered
// with QKSdkHosts::setCore; files go to the SDK storage (QKStorageManager), names
// unchanged. Building the bridge registers the SDK configuration with the middleware
// (so its debug start can set the module list) when nothing else is registered.
#pragma once
#include "qksdk/Reflecter/QKSDKBridge.h"

namespace QKSDK::Reflecter {

class NativeBridge : public QKSDKBridge {
public:
    static inline const std::string TAG = "Reflecter/NativeBridge";
    NativeBridge();
    void initSDK(BoolCallback callback, TextCallback resCallback) override;
    void request(const std::string& cmd, TextCallback callback) override;
    void readFile(const std::string& file, ReadTextCallback callback) override;
    void readFile(const std::string& file, ReadBytesCallback callback) override;
    std::optional<std::string> readFileSync(const std::string& file) override;
    std::optional<Bytes> readFileByteSync(const std::string& file) override;
    void writeFile(const std::string& file, const std::string& text) override;
    void writeFile(const std::string& file, const Bytes& bytes) override;
    void deleteFile(const std::string& file) override;
};

} // namespace QKSDK::Reflecter
