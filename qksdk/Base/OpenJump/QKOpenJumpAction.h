// QKOpenJumpAction: the channel's way of opening another game, handed to
// QKOpenJumpManager by the channel module. DoJump calls exactly one of its callbacks,
// on the main thread: `success` once the other game was opened, `fail` with a reason
// otherwise.
#pragma once
#include <functional>
#include <string>

namespace QKSDK::Base::OpenJump {

class QKOpenJumpAction {
public:
    using Success = std::function<void()>;
    using Fail = std::function<void(const std::string&)>;

    virtual ~QKOpenJumpAction() = default;

    virtual void DoJump(const std::string& gameId, const std::string& type, const std::string& path, Success success,
                        Fail fail) = 0;
};

} // namespace QKSDK::Base::OpenJump
