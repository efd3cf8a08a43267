// Fixture of the stage-view tests: the base stage template instantiated as the game
// does, three common stage rows over the generated views, and a view server in place
// of the download queue that answers on the next frame, or holds or fails chosen views.
#pragma once
#include "GameplayFixture.h"

#include "gameplay/stage/stageBase.h"

#include "platform/kestle/GameObject.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gameplay_test {

// Serves stage views from the asset files.
class ViewServer {
public:
    std::set<std::string> failing; // template names answered with nothing
    std::set<std::string> held;    // template names kept until release()
    std::vector<std::string> requested;

    void install();
    static void uninstall();
    // Answers the held requests of a template name (on the next frame).
    void release(const std::string& templateName);

private:
    std::multimap<std::string, stageBase::ViewTemplateCallback> pending_;
};

class StageViewsFixture : public GameplayFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows 1..3 of mode 0 (common_stage1..3) with these percentages.
    static std::string config(int wordPercent = 70, int nextPercent = 60);
    // Instantiates the base stage and enters the common mode (view loaded, finish step done).
    void startStage();
    // Frames with the message pump, advancing the engine's real time by dt each.
    void frames(int n, float dt = 1.0f / 60.0f);
    // Waits s seconds on both clocks (wall clock and engine real time).
    void wait(float s);
    kestle::GameObject* viewObj() const { return stage->currStageViewObject.get(); }
    std::string viewName() const { return viewObj() ? viewObj()->name() : std::string(); }
    // Reports the eaten percentage as the hole does.
    void progress(float p);
    // Reports eaten letters of the current view.
    void eatLetters(int n);

    ViewServer server;
    kestle::GameObject* stageObj = nullptr;
    stageBase* stage = nullptr;
};

} // namespace gameplay_test
