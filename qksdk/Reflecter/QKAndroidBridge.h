// QKAndroidBridge: the engine-side companion of the Android bridge. It lives on the
// persistent engine object "QKAndroidBridge", holds the opened Java class of the
// channel SDK, sends commands to it and receives its replies as the named method
// "android2kestle" (the Java side posts them as engine messages).
#pragma once
#include "qksdk/Reflecter/QKSDKBridge.h"

#include "platform/java/JavaBridge.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

namespace QKSDK::Reflecter {

class QKAndroidBridge : public kestle::Behaviour {
public:
    static inline const std::string TAG = "QKAndroidBridge";
    static inline const std::string OBJECT_NAME = "QKAndroidBridge";
    static inline const std::string METHOD_NAME = "android2kestle";
    static inline const std::string JAVA_CLASS = "com.tamberlo.common.QKKestleBridge";

    static inline bool bInited = false;
    static inline kestle::Handle<QKAndroidBridge> Inst;
    static inline TextCallback responeCallback;
    static inline javabridge::ClassHandle qkKestleBridge;

    // Creates the object and the behaviour once per process; later calls keep the
    // first reply handler.
    static void Init(TextCallback resCallback);
    // Hands a command to the Java side; without an opened class it is dropped.
    static void sendToSdk(const std::string& cmd);
    static bool hasJavaClass() { return static_cast<bool>(qkKestleBridge); }

    void onCreated() override;
    void android2kestle(const std::string& json);

    // Test support: back to the state before Init (the Java class is released).
    static void resetForTest();
};

} // namespace QKSDK::Reflecter
