// MCQKBrevil: the behaviour that watches pointer releases for MCQKManager. It lives on
// the persistent object "MCQKManager"; Instance() finds or creates it.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <string>

namespace QKSDK::Modulecheck::Common {

class MCQKBrevil : public kestle::Behaviour {
public:
    static inline const std::string TAG = "MCQKBrevil";
    static inline const std::string OBJECT_NAME = "MCQKManager";

    static MCQKBrevil& Instance();

    void onCreated() override;
    void onBegin() override;
    void onFrame() override;

private:
    static inline kestle::Handle<MCQKBrevil> _instance;
};

} // namespace QKSDK::Modulecheck::Common
