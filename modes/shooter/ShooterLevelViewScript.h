// The stage view of the shooter mode (31): a group of units on a small ring in the
// middle fires outward at rings of targets turning around them. Every hit pays; the
// stage is won once enough monsters and decoration targets are destroyed.
//
// The stage controller calls initStage when it places the view (it builds the rings);
// the main game panel's HUD reads the counts and sends "MSG_SHOOTER_ADD_UNIT" and
// "MSG_SHOOTER_MERGE_UNIT" (checking canAddShooter / getCanMergeShooterLv first).
// Units, bullets and number signs are pooled, so a running stage allocates nothing
// once every kind has been used.
#pragma once
#include "gameplay/stage/LevelViewScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <string>
#include <vector>

class ShooterPlayerScript;
class ShooterBulletScript;
class ShootableObjectScript;

// Built for a ring layout; kept for the stage tool, nothing reads it.
struct TMP_GenStage_ShooterLevelCircleData {
    kestle::Handle<kestle::GameObject> obj;
    float scale = 1.0f;
    float height = 0.0f;
    float offsetY = 0.0f;
};

class ShooterLevelViewScript : public LevelViewScript {
public:
    static constexpr const char* MSG_SHOOTER_ADD_UNIT = "MSG_SHOOTER_ADD_UNIT";
    static constexpr const char* MSG_SHOOTER_MERGE_UNIT = "MSG_SHOOTER_MERGE_UNIT";
    static constexpr const char* MSG_SHOOTER_SCALE_LEVEL_UPGRADE_SUC = "MSG_SHOOTER_SCALE_LEVEL_UPGRADE_SUC";
    static constexpr const char* MSG_SHOOTER_SPEED_LEVEL_UPGRADE_SUC = "MSG_SHOOTER_SPEED_LEVEL_UPGRADE_SUC";
    static constexpr const char* MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED = "MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED";
    static constexpr int kNumberOrder = 1100;

    // ---- set on the template -------------------------------------------------------
    kestle::Handle<kestle::GameObject> moneyNumberObject;
    kestle::Handle<kestle::GameObject> rootShootEffObject;
    kestle::Handle<kestle::GameObject> rootShooterObject;
    kestle::Handle<kestle::GameObject> rootShootableObject;
    kestle::Handle<kestle::GameObject> ShooterTemplateObject;
    kestle::Handle<kestle::GameObject> rootDecoObject;
    std::vector<kestle::Handle<kestle::GameObject>> circleTemplateObjectList;
    std::vector<int> circleTemplateObjectCoinCountList;
    std::vector<float> circleTemplateScaleList;
    std::vector<float> circleDistanceList;
    std::vector<float> circleRotGapList;
    kestle::Handle<kestle::GameObject> monsterTemplateObject;
    std::vector<std::string> monsterCircleInfoList; // "ring,reservedDegrees,scale"
    std::vector<kestle::Handle<kestle::GameObject>> circleDecoTemplateObjectList;
    std::vector<float> circleDecoDistanceList;
    std::vector<int> circleDecoCountList;
    std::vector<int> circleDecoObjectCoinCountList;
    std::vector<float> circleDecoTemplateScaleList;

    // ---- state ---------------------------------------------------------------------
    std::vector<kestle::Handle<ShooterPlayerScript>> scriptShooterList, poolScriptShooterList;
    std::vector<kestle::Handle<ShooterBulletScript>> poolBulletScriptList, needRemoveBulletScriptList, bulletScriptList;
    std::vector<kestle::Handle<ShootableObjectScript>> listScriptShooterableObject, listScriptGenedDecoObject;
    static constexpr int MAX_UNIT_COUNT = 16;
    float currStagePassedTime = 0.0f;
    float currStageTotalTime = 300.0f;
    int _addedShooterCount = 0;
    int _mergeedShooterCount = 0;
    int killedDecoUnitCount = 0;
    bool bGameOver = false;

    void onCreated() override;
    void onBegin() override;
    void onFrame() override;
    void onRemoved() override;

    kestle::GameObject* coinShootRoot() override { return rootShooterObject.get(); }
    void initStage() override;

    bool canAddShooter() const { return static_cast<int>(scriptShooterList.size()) < MAX_UNIT_COUNT; }
    int getCanMergeShooterLv() const;
    int getNeedKillCount() const;
    int getKilledCount() const { return killedDecoUnitCount; }
    int getAddedShooterCount() const { return _addedShooterCount; }
    int getMergedAhooterCount() const { return _mergeedShooterCount; }
    int getCurrStageLeftTime() const;
    int highestUnitLevel() const;

    void addShooter(int lv, bool bWithoutTween, bool bNotCount);
    void mergeShooter(bool bNotCount);
    void biggerShooter();
    void tweenShooter();
    void adaptShootNumberVisible();
    void doInitStageObject();

    void onMsgShooterBulletHited(ShooterBulletScript* bullet);
    void onMsgShooterAddUnit(bool byAd);
    void onMsgShooterMergeUnit(bool byAd);
    void onMsgShooterBiggerUnit();
    void onMsgShooterSpeedUnit() {}

    // The angles of a target ring's targets, in degrees: 0, gap, 2 gap, ... while the
    // angle plus the reserve stays within a turn. A whole turn is never placed again on
    // top of the target at 0, however the multiples round.
    static std::vector<float> ringAngles(float gap, float reserve);
    static bool isAutoPressSpeed();

private:
    void recycleBullet(ShooterBulletScript* bullet);
    void addPlayerMoney(const ShooterBulletScript& bullet);
    void showMoneyNumber(const std::string& text, const ShooterBulletScript& bullet);
    void placeTarget(kestle::GameObject& model, kestle::GameObject& parent, float angle, float radius, float rotY,
                     float scale, int number, std::vector<kestle::Handle<ShootableObjectScript>>& into);
    void stageWon();
    float currentShootDistance() const;
    ShooterBulletScript* takePooledBullet(int lv);
};
