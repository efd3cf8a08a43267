// QKDDOLSingleton<T>: a singleton that is a behaviour on the persistent engine object
// "DDOL" (kept across scene loads, created when missing).
//
//   class QKSdkManager : public QKSDK::Tools::QKDDOLSingleton<QKSdkManager> { ... };
//   QKSdkManager::Instance().JsonAPI(text);
//
// The instance is held by a weak handle: once its object is destroyed, the next read
// finds or makes "DDOL" again and takes (or adds) a fresh T. Main thread only.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <stdexcept>

namespace QKSDK::Tools {

inline constexpr const char* kDDOLObjectName = "DDOL";

template <class T>
class QKDDOLSingleton : public kestle::Behaviour {
public:
    static T& Instance() {
        if (auto p = _instance.lock()) return *p;
        kestle::GameObject* ddol = kestle::GameObject::find(kDDOLObjectName);
        if (!ddol) {
            ddol = kestle::GameObject::create(kDDOLObjectName);
            if (!ddol) throw std::runtime_error("QKDDOLSingleton: no engine to hold \"DDOL\"");
            kestle::dontDestroyOnLoad(ddol);
        }
        T* t = ddol->getComponent<T>();
        if (!t) t = ddol->template addComponent<T>();
        _instance = kestle::Handle<T>(t);
        return *t;
    }

    static bool HasInstance() { return static_cast<bool>(_instance); }

private:
    static inline kestle::Handle<T> _instance;
};

} // namespace QKSDK::Tools
