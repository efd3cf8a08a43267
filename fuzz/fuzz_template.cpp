// Fuzz target: object templates and scenes. The input is read as both; what loads is
// instantiated, run for a frame and removed again.
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    kestle::Json doc;
    if (!kestle::parseJson(hole::fuzz::text(data, size), doc)) return 0; // the readers' own first step
    std::string error;
    if (auto t = kestle::Template::fromJson(doc, "fuzz.json", &error)) {
        if (auto* o = t->instantiate()) kestle::destroy(o);
    }
    if (auto scene = kestle::SceneDocument::fromJson(doc, "fuzz.kestle", &error)) {
        if (auto* s = kestle::SceneManager::createScene("fuzz")) {
            scene->instantiateInto(*s);
            hole::fuzz::frames(1);
            kestle::SceneManager::unloadScene(s);
        }
    }
    hole::fuzz::frames(1);
    return 0;
}
