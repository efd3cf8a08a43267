// QKNormalShareHostProtocol: what the module hosting a channel's share feature offers
// it. Every SDK module implements it (QKSdkModule): BNewUser tells whether the
// device's user is new; the other two do nothing until a channel module overrides them.
#pragma once
#include <functional>
#include <string>

namespace QKSDK::Base::Share {

class QKNormalShareHostProtocol {
public:
    using TextCallback = std::function<void(const std::string&)>;

    virtual ~QKNormalShareHostProtocol() = default;

    virtual bool BNewUser() = 0;
    // `success` gets the player's open id, `fail` a message.
    virtual void getOpenId(TextCallback success, TextCallback fail) = 0;
    virtual void ResponseQueryShareResult(int code, const std::string& msg, int result,
                                          const std::string& userData) = 0;
};

} // namespace QKSDK::Base::Share
