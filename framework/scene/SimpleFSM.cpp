/*
 * Runs named states by storing a request in _nextStateName and carrying it out in switchState(),
 * which calls leave on the old state, moves the names along and then calls enter on the new one.
 * Callbacks may call back into the machine, so each is copied out of the map before it runs.
 */
#include "framework/scene/SimpleFSM.h"

#include "platform/kestle/Log.h"

const StateFun& SimpleFSM::EmptyState() {
    static const StateFun s{&StateFun::EmptyFunc, &StateFun::EmptyFunc2, &StateFun::EmptyFunc3};
    return s;
}

SimpleFSM::SimpleFSM(bool bSwitchStateImm) : _bSwitchStateImm(bSwitchStateImm) { _states[ST_NONE] = EmptyState(); }

void SimpleFSM::registerState(const std::string& stateName, StateFun::Enter enter, StateFun::Execute execute,
                              StateFun::Leave leave) {
    if (_states.count(stateName)) kestle::Log::warning("警告] FSMObject.registerState state override!" + stateName);
    StateFun f;
    f.enter = enter ? std::move(enter) : StateFun::Enter(&StateFun::EmptyFunc);
    f.execute = execute ? std::move(execute) : StateFun::Execute(&StateFun::EmptyFunc2);
    f.leave = leave ? std::move(leave) : StateFun::Leave(&StateFun::EmptyFunc3);
    _states[stateName] = std::move(f);
}

void SimpleFSM::removeState(const std::string& stateName) { _states.erase(stateName); }

void SimpleFSM::setNextState(const std::string& stateName, std::any stateData) {
    // Set only while leave runs: a leave callback cannot redirect the switch it is part of,
    // whereas enter may already ask for a further state.
    if (_isSwitchingState) {
        kestle::Log::warning("FSM.setNextState[" + _nextStateName + " is busy.");
        return;
    }
    if (!_states.count(stateName)) {
        kestle::Log::warning("FSM.setNextState[" + stateName + " is not exist.");
        return;
    }
    _nextStateName = stateName;
    _stateData = std::move(stateData);
    if (_bSwitchStateImm) switchState();
}

void SimpleFSM::switchState() {
    // Asking for the state that is already current neither leaves nor re-enters it.
    if (_nextStateName == _currentStateName) return;
    _isSwitchingState = true;
    if (auto it = _states.find(_currentStateName); it != _states.end() && it->second.leave) {
        auto leave = it->second.leave; // the callback may change the states
        leave();
    }
    _isSwitchingState = false;
    // The leave callback may have disposed the machine; stop before the names change.
    if (destroyed) return;
    // Taken out before enter runs, so that new data which enter hands to setNextState is not wiped
    // afterwards.
    std::any data = std::move(_stateData);
    _stateData.reset();
    _lastStateName = _currentStateName;
    _currentStateName = _nextStateName;
    if (auto it = _states.find(_currentStateName); it != _states.end() && it->second.enter) {
        auto enter = it->second.enter;
        enter(data);
    }
}

void SimpleFSM::updateState(float dt) {
    if (destroyed) return;
    if (_nextStateName != _currentStateName) switchState();
    if (destroyed || _nextStateName != _currentStateName) return; // enter asked for another state
    if (auto it = _states.find(_currentStateName); it != _states.end() && it->second.execute) {
        auto execute = it->second.execute;
        execute(dt);
    }
}

void SimpleFSM::dispose() {
    destroyed = true;
    _states.clear();
}
