/*
 * Carries commands to a Java class and its replies back to one handler, with the state in statics
 * shared by the component and its static callers. Init stores the handler and creates the
 * component, whose onCreated opens the class and tells it which object and method to address
 * replies to. Until the class is open, sendToSdk drops commands silently.
 */
#include "qksdk/Reflecter/QKAndroidBridge.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"

namespace QKSDK::Reflecter {

KESTLE_COMPONENT(QKAndroidBridge) {}

void QKAndroidBridge::Init(TextCallback resCallback) {
    if (bInited) return;
    bInited = true;
    responeCallback = std::move(resCallback);
    auto* obj = kestle::GameObject::create(OBJECT_NAME);
    kestle::dontDestroyOnLoad(obj);
    Inst = kestle::Handle<QKAndroidBridge>(obj->addComponent<QKAndroidBridge>());
}

void QKAndroidBridge::onCreated() {
    if (qkKestleBridge) {
        kestle::Log::error("QKAndroidBridge duplicate create qkKestleBridge.");
        javabridge::Java::release(qkKestleBridge);
    }
    // The method is registered before setReceiver gives its name to the Java side, so an early
    // reply has somewhere to land.
    registerMethod(METHOD_NAME, [this](const std::string& json) { android2kestle(json); });
    qkKestleBridge = javabridge::Java::openClass(JAVA_CLASS);
    if (!qkKestleBridge) {
        // No channel SDK: commands cannot be delivered, and the bridge says so.
        kestle::Log::error("QKAndroidBridge cannot open the Java class " + JAVA_CLASS + ".");
        return;
    }
    qkKestleBridge->callStatic("setReceiver", {OBJECT_NAME, METHOD_NAME});
    kestle::Log::info("QKAndroidBridge android inited.");
}

void QKAndroidBridge::sendToSdk(const std::string& cmd) {
    if (qkKestleBridge) qkKestleBridge->callStatic("receiveFromKestle", {cmd});
}

void QKAndroidBridge::android2kestle(const std::string& json) {
    // Works on a copy, so the running handler stays alive if responeCallback is replaced or
    // cleared during the call.
    auto handler = responeCallback;
    if (handler) handler(json);
}

void QKAndroidBridge::resetForTest() {
    bInited = false;
    Inst.reset();
    responeCallback = nullptr;
    javabridge::Java::release(qkKestleBridge);
}

} // namespace QKSDK::Reflecter
