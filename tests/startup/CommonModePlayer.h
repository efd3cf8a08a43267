// A test player for the common mode: it looks at the running game as a player looks at
// the screen (the hole, its load and level, the props that fit it, the money and upgrade
// machines, the bills, the letters, the buttons that show) and answers with touches, as
// a finger would: taps on buttons where they are drawn and a drag on the joystick that
// steers the hole. Every touch goes through an input script player, so it reaches the
// game through Input as a replayed script's touches do, and the touches are written as
// an input script (docs/input-script-format.md) that replays the same run.
//
//   play_test::ScriptFinger finger(player);       // player: an attached InputScriptPlayer
//   play_test::CommonModePlayer bot(finger);
//   for (...) { bot.think(); step(); }            // one decision before each frame
//   std::string script = finger.scriptJson();
#pragma once
#include "platform/kestle/InputScript.h"

#include <glm/glm.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

class stageBase;
class EatableObjectScript;
namespace wexa { class Node; }

namespace play_test {

// One finger on the design-space screen (576 x 1024, y downwards). It changes at most
// once a frame; each change is appended to the input script player for the coming frame
// with the time and position rounded as the written script holds them, so the live run
// and a replay of the written script feed the same touches.
class ScriptFinger {
public:
    explicit ScriptFinger(kestle::InputScriptPlayer& player) : player_(player) {}

    bool down() const { return down_; }
    glm::vec2 position() const { return pos_; }
    // True when the finger already changed for the coming frame.
    bool changedThisFrame() const { return changedFor_ == frameTime(); }

    void begin(glm::vec2 pos);
    void move(glm::vec2 pos);
    void end();

    // The events so far as an input script.
    std::string scriptJson() const;
    size_t eventCount() const { return lines_.size(); }

private:
    double frameTime() const;
    void push(kestle::InputScriptEvent::Kind kind, const glm::vec2* pos);

    kestle::InputScriptPlayer& player_;
    bool down_ = false;
    glm::vec2 pos_{0.0f};
    double changedFor_ = -1;
    std::vector<std::string> lines_;
};

// What the player reached, stage by stage.
struct StageLog {
    int stageId = 0;
    std::string view;
    int frames = 0;
    int refused = 0; // props the hole stood on without swallowing them
    int scaleLevel = 0; // the highest scale level the hole had on it
};

class CommonModePlayer {
public:
    explicit CommonModePlayer(ScriptFinger& finger) : finger_(finger) {}

    // One decision, before the engine's next frame.
    void think();

    // The stages ended so far, in order (each with the frames it took).
    const std::vector<StageLog>& endedStages() const { return ended_; }
    // The stage being played: its id and view name (empty before the first view).
    int currentStage() const;
    std::string currentView() const;
    int framesOnStage() const { return frame_ - stageStartFrame_; }
    // What is left on the current stage, for a failure message: the props not eaten
    // (those that never fit the hole apart), the percentage eaten against the row's.
    std::string leftOnStage() const;
    // Lines of what the player did lately (a failure shows them).
    std::string recentTrace() const;

private:
    enum class Goal { None, Prop, Sell, Bills, Upgrade, Letters };

    stageBase* stage() const;
    bool tapButton(const std::string& name);
    // The buttons the player may press that show now, by name (one walk a frame).
    void lookAtScreen();
    wexa::Node* reachableButton(const std::string& name) const;
    bool closePopups();
    bool buyUpgrades();
    bool hasAffordableUpgrade() const;
    void steerTo(glm::vec2 target);
    void releaseStick();
    bool fits(const EatableObjectScript& prop) const;
    bool chooseTarget(glm::vec2& target);
    void trace(const std::string& line);
    void onStageChange();

    ScriptFinger& finger_;
    int frame_ = 0;
    int tapUntil_ = -1; // a tap's finger goes up at this frame
    int lastTapFrame_ = -100;
    std::string lastTapped_;
    bool steering_ = false;
    glm::vec2 stickDir_{0.0f};
    int stickSince_ = 0;

    int seenStage_ = -1;
    std::string seenView_;
    int stageStartFrame_ = 0;
    std::vector<StageLog> ended_;
    int stageScaleLevel_ = 0; // the highest scale level on the stage

    Goal goal_ = Goal::None;
    const void* goalObject_ = nullptr;
    int goalSince_ = 0;
    // Props the hole stood on without swallowing, by the scale level it had then.
    std::map<const void*, int> refused_;
    bool selling_ = false;
    glm::vec2 lastPos_{0.0f};
    int stuckFrames_ = 0;
    int detourUntil_ = -1;
    glm::vec2 detourDir_{0.0f};
    std::vector<std::string> trace_;
    std::multimap<std::string, wexa::Node*> shown_;
};

} // namespace play_test
