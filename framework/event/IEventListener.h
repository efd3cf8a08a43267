// The listener interface of the message bus. The bus asks isListenerValid() at every
// delivery and drops the registration once it answers false (a disposed panel, a
// destroyed object), so listeners need not unregister.
//
// Every listener also carries a life token: the bus holds it weakly, so a listener
// object that is freed without unregistering is dropped without being called.
#pragma once
#include <memory>

class IEventListener {
public:
    IEventListener() = default;
    // A copy is a different listener: it gets its own token.
    IEventListener(const IEventListener&) {}
    IEventListener& operator=(const IEventListener&) { return *this; }
    virtual ~IEventListener() = default;

    virtual bool isListenerValid() = 0;

    std::weak_ptr<const void> listenerLifeToken() const { return lifeToken_; }

private:
    std::shared_ptr<const int> lifeToken_ = std::make_shared<const int>(0);
};
