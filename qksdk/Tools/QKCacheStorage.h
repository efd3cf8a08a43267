// QKCacheStorage: the built-in storage back end. Key-value entries are one text file
// per key under P + "/qksdk/", the game's files live under P + "/game/" (P the
// persistent data folder). A key or file name may name a subfolder ("a/b"), but never
// leave its folder: an absolute name or one with a ".." piece is refused with an
// error line (reads give none, writes and deletes do nothing).
#pragma once
#include "qksdk/Tools/QKStorageInterface.h"

namespace QKSDK::Tools {

class QKCacheStorage : public QKStorageInterface {
public:
    static inline const std::string TAG = "Tools/QKCacheStorage";

    std::optional<std::string> hook_getStorage(const std::string& key) override;
    void hook_setStorage(const std::string& key, const std::string& data) override;
    void hook_readFile(const std::string& file, const TextAction& action) override;
    void hook_readFile(const std::string& file, const BytesAction& action) override;
    void hook_writeFile(const std::string& file, const std::string& data) override;
    void hook_writeFile(const std::string& file, const Bytes& data) override;
    void hook_deleteFile(const std::string& file) override;
    std::optional<std::string> hook_readFileSync(const std::string& file) override;
    std::optional<Bytes> hook_readFileByteSync(const std::string& file) override;
    // Empties the preferences and both SDK folders (not P + "/.rd/"), asks the app to
    // quit, and returns true.
    bool hook_clearData() override;
};

} // namespace QKSDK::Tools
