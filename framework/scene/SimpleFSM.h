// A plain state machine: named states with enter (gets the state data), execute (gets
// the frame time) and leave callbacks. setNextState stores the next state (and switches
// at once with bSwitchStateImm); updateState switches to a pending state, then runs the
// current state's execute. A state's enter that asks for another state on a machine
// without immediate switching makes the next updateState switch first and skip execute.
//
//   SimpleFSM fsm(false);
//   fsm.registerState("run", [](const std::any& d) { ... }, [](float dt) { ... });
//   fsm.setNextState("run");
//   fsm.updateState(dt);
#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>

struct StateFun {
    using Enter = std::function<void(const std::any&)>;
    using Execute = std::function<void(float)>;
    using Leave = std::function<void()>;

    Enter enter;
    Execute execute;
    Leave leave;

    static void EmptyFunc(const std::any&) {}
    static void EmptyFunc2(float) {}
    static void EmptyFunc3() {}
};

class SimpleFSM {
public:
    static constexpr const char* ST_NONE = "None";
    static const StateFun& EmptyState();

    explicit SimpleFSM(bool bSwitchStateImm = false);

    int fsmObjectId = 0;
    bool destroyed = false;

    void registerState(const std::string& stateName, StateFun::Enter enter = nullptr,
                       StateFun::Execute execute = nullptr, StateFun::Leave leave = nullptr);
    void removeState(const std::string& stateName);
    void setNextState(const std::string& stateName, std::any stateData = {});
    void updateState(float dt);
    const std::string& getState() const { return _currentStateName; }
    const std::string& getLastState() const { return _lastStateName; }
    void dispose();

private:
    void switchState();

    std::map<std::string, StateFun> _states;
    std::string _nextStateName = ST_NONE;
    std::string _currentStateName = ST_NONE;
    std::string _lastStateName;
    bool _isSwitchingState = false;
    std::any _stateData;
    bool _bSwitchStateImm = false;
};
