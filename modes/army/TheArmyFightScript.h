// The stage view of the army fight (mode 22). It keeps the boss stage's eat phase, clock,
// switch to the fight and end dialogs (FishBossLevelViewScript) and fights the battle
// with soldiers instead of throws:
//   - every object the hole swallows gives one health point to the soldier of its eat
//     type ("MSG_FISH_BOSS_ADDSOLDIER");
//   - when the fight is prepared, the controls of soldiers without health are disabled;
//     the player calls soldiers (they jump in from inittransFormPoint along a curve), may
//     call the two ad soldiers, and starts the battle with the fight control;
//   - the battle is lost when no called soldier stands, won when every enemy unit of the
//     stage has fallen (the soldiers are counted first).
// Eat types and soldier indexes outside the soldier list are logged and ignored.
#pragma once
#include "modes/boss/FishBossLevelViewScript.h"

#include <any>
#include <vector>

class armyFight;

class TheArmyFightScript : public FishBossLevelViewScript {
public:
    std::vector<kestle::Handle<kestle::GameObject>> soldierList;
    std::vector<kestle::Handle<kestle::GameObject>> adSoldierList;
    kestle::Handle<kestle::GameObject> inittransFormPoint;
    kestle::Handle<kestle::GameObject> firstActivePoint;
    float soldierPointGap = 0;
    bool isStartFight = false;
    bool isOver = false;
    int playerCount = 0;
    int enemyCount = 3;

    static constexpr int kAdSoldierHealth = 500;

    void onEnabled() override;
    void onFrame() override;
    void showButton() override;

    void onMsgAddSoldier(const std::any& d);
    void onMsgActiveSoldier(const std::any& d);
    void activeAdSoldier();
    void beginBattle();

    // The view is the stage's current one: its units may fight.
    bool isFighting() const { return isViewStarted(); }

protected:
    void onViewStarted() override;

private:
    void jumpIn(kestle::GameObject& unit, const glm::vec3& landing);
    armyFight* unitOf(const kestle::Handle<kestle::GameObject>& h) const;
};
