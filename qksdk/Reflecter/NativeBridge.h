// NativeBridge: the middleware's road to the in-process SDK. Commands go to the SDK
// manager's command entry (QKSdkHosts::core), files to the SDK storage
// (QKStorageManager), names unchanged.
#pragma once
#include "qksdk/Reflecter/QKSDKBridge.h"

namespace QKSDK::Reflecter {

class NativeBridge : public QKSDKBridge {
public:
    static inline const std::string TAG = "Reflecter/NativeBridge";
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
