// AndroidBridge: the middleware's road to the phone's channel SDK. Commands go to the
// Java class through QKAndroidBridge; replies come back as engine messages. Text files
// live under <persistent data>/.rd/; byte files are not offered on this bridge.
#pragma once
#include "qksdk/Reflecter/QKSDKBridge.h"

namespace QKSDK::Reflecter {

class AndroidBridge : public QKSDKBridge {
public:
    static inline const std::string TAG = "Reflecter/AndroidBridge";

    // record_path is fixed when the bridge is made (once per run).
    AndroidBridge();
    const std::string& record_path() const { return record_path_; }
    // record_path + file, or nothing (logged) for a name that leaves the folder.
    std::optional<std::string> getCacheGameFile(const std::string& file) const;

    // Reports true only when the channel SDK's Java class could be opened.
    void initSDK(BoolCallback callback, TextCallback resCallback) override;
    void request(const std::string& cmd, TextCallback callback) override;
    // A missing (or refused) file reads as "".
    void readFile(const std::string& file, ReadTextCallback callback) override;
    std::optional<std::string> readFileSync(const std::string& file) override;
    void writeFile(const std::string& file, const std::string& text) override;
    void deleteFile(const std::string& file) override;
    // Throw NotSupportedError and touch no file.
    void readFile(const std::string& file, ReadBytesCallback callback) override;
    std::optional<Bytes> readFileByteSync(const std::string& file) override;
    void writeFile(const std::string& file, const Bytes& bytes) override;

private:
    std::string record_path_;
};

} // namespace QKSDK::Reflecter
