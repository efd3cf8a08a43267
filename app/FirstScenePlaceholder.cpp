// The behaviour on the first scene's object "Main" until the game's own start-up
// behaviour takes its place: it reports that the engine runs its object.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

namespace app {

class FirstScenePlaceholder : public kestle::Behaviour {
public:
    int reportEvery = 300;
    void onBegin() override {
        kestle::dontDestroyOnLoad(&gameObject());
        kestle::Log::info("first scene: \"" + name() + "\" started");
    }
    void onFrame() override {
        if (reportEvery > 0 && kestle::Time::frameCount() % reportEvery == 0)
            kestle::Log::info("frame " + std::to_string(kestle::Time::frameCount()) + ", time " +
                              std::to_string(kestle::Time::time()));
    }
};

KESTLE_COMPONENT(app::FirstScenePlaceholder) { c.field("reportEvery", &FirstScenePlaceholder::reportEvery); }

} // namespace app
