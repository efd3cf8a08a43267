// QKModuleHost: what a module needs of the SDK manager — a way to send a reply to the
// game. The manager installs itself with setCurrent(); until then replies are dropped
// with a warning, so a module never crashes on a missing host.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace QKSDK::Base {

class QKModuleHost {
public:
    virtual ~QKModuleHost() = default;
    // `lineUp`: the reply waits in the manager's reply queue (held until the handshake).
    virtual void SendMsgToGame(const std::string& path, const nlohmann::ordered_json& data, bool lineUp) = 0;

    static void setCurrent(std::shared_ptr<QKModuleHost> host);
    static std::shared_ptr<QKModuleHost> current();
    // Sends through the current host, or logs a warning when there is none.
    static void send(const std::string& path, const nlohmann::ordered_json& data, bool lineUp = true);
};

} // namespace QKSDK::Base
