// QKUserDevice: the device's persistent user id, the new-user flag and the channel's
// open id.
//
// The user id is made once per installation (a generated identifier, "_" and the
// channel id of that moment) and stored under "QKUserDevice_uuid" as {"uuid": id}; it
// survives restarts and keeps its channel suffix.
#pragma once
#include "qksdk/Tools/QKSingleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QKSDK::Tools {

class QKUserDevice : public QKSingleton<QKUserDevice> {
public:
    static inline const std::string TAG = "Tools/QKUserDevice";
    static inline const std::string STORAGE_KEY = "QKUserDevice_uuid";
    using TextCallback = std::function<void(const std::string&)>;

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void getOpenId(TextCallback success, TextCallback fail) = 0;
    };

    static std::string uuid();
    static bool isNewUser();
    static std::string gameName();

    // Replaces the delegate when it differs from the current one, forgetting the
    // cached open id.
    static void registerDelegate(std::shared_ptr<Delegate> delegate);
    static std::shared_ptr<Delegate> userDelegate();
    static void userDelegate(std::shared_ptr<Delegate> delegate) { registerDelegate(std::move(delegate)); }

    // The cached open id at once, else the delegate's answer (cached on success), else
    // fail("QKUserDevice unsupport").
    static void getOpenId(TextCallback success, TextCallback fail);

protected:
    void Init() override;

private:
    friend class QKSingleton<QKUserDevice>;
    QKUserDevice() = default;

    std::string _uuid;
    bool _isNewUser = false;
    std::optional<std::string> channelOpenId;
    std::shared_ptr<Delegate> _userDelegate;
};

} // namespace QKSDK::Tools
