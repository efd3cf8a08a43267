// Fuzz target: animator controllers inside templates. The input is the inline controller
// of an object's Animator; what loads is run: every state played, every parameter set
// and read, advances of a frame, of a long time and at a huge speed.
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/Animator.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    kestle::Json controller;
    if (!kestle::parseJson(hole::fuzz::text(data, size), controller)) return 0;
    kestle::Json doc = {{"name", "Unit"},
                        {"components", kestle::Json::array({{{"type", "Animator"}, {"fields", {{"controller", controller}}}}})}};
    std::string error;
    auto t = kestle::Template::fromJson(doc, "fuzz.json", &error);
    if (!t) return 0;
    kestle::GameObject* o = t->instantiate();
    if (!o) return 0;
    auto* anim = o->getComponent<kestle::Animator>();
    if (anim && anim->controller) {
        const auto ctl = anim->controller;
        hole::fuzz::frames(1);
        for (const auto& p : ctl->parameters) {
            switch (p.type) {
            case kestle::AnimatorParameterType::Float: anim->setFloat(p.name, anim->getFloat(p.name) + 1.5f); break;
            case kestle::AnimatorParameterType::Int: anim->setInteger(p.name, anim->getInteger(p.name) ^ 1); break;
            case kestle::AnimatorParameterType::Bool: anim->setBool(p.name, !anim->getBool(p.name)); break;
            case kestle::AnimatorParameterType::Trigger: anim->setTrigger(p.name); break;
            }
            anim->update(1.0f / 60);
        }
        for (int l = 0; l < anim->layerCount(); ++l)
            for (const auto& s : ctl->layers[static_cast<size_t>(l)].states) {
                anim->play(s.name, l, 0.5f);
                anim->update(1.0f / 60);
                anim->update(3600.0f);
                (void)anim->currentState(l);
            }
        anim->speed = 1e30f;
        anim->update(1.0f / 60);
        anim->update(1.0f / 60);
    }
    hole::fuzz::frames(1);
    kestle::destroy(o);
    hole::fuzz::frames(1);
    return 0;
}
