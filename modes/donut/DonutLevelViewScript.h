// The stage view of the donut puzzle mode (12). The stage is solved in camera steps:
// each swallowed object's flag is counted, and two condition tables decide which part
// of the stage shows (the camera step, kept by the progression state) and which
// scripted quick-time sequence (QTE) runs. Each step is a child of the step container
// named as its row, holding a "CameraStep" whose local position is the camera's for
// that step; only the current step's node is active.
//
// When several rows come due at once, the view goes to the highest and runs the steps
// and QTEs it passed on the way in order, so no step's action is lost.
#pragma once
#include "gameplay/stage/LevelViewScript.h"
#include "modes/donut/DonutConditions.h"

#include "platform/kestle/ComponentRegistry.h"

#include <vector>

class DonutLevelViewScript : public LevelViewScript {
public:
    kestle::Handle<kestle::GameObject> cameraStepContainer;
    int qteStep = -1;
    std::vector<donut::ConditionRow> cameraDataList;
    std::vector<donut::ConditionRow> qteDataList;
    donut::FlagCounts donutEatedObjectFlagUniqueIdDict;

    void onBegin() override;
    void adaptCamera() override;

    virtual void execCameraStep0() {}
    virtual void execCameraStep1() {}
    virtual void execCameraStep2() {}
    virtual void execQte0() {}
    virtual void execQte1() {}
    virtual void execQte2() {}

    void onMsgDonutEatedObjectFlagUniqueCountChanged(int flagId);
    void adaptInnerQTE();
    void adaptInnerCameraStep();

    template <class T> static void describe(kestle::ClassBuilder<T>& c);

private:
    void fillLists();
    void runQte(int index);
    void runCameraStep(int index);
};

template <class T> void DonutLevelViewScript::describe(kestle::ClassBuilder<T>& c) {
    c.field("brigeObject", &T::brigeObject);
    c.field("mapBorderObject", &T::mapBorderObject);
    c.field("nextContainerObject", &T::nextContainerObject);
    c.field("badPhoneEatObjectContainer", &T::badPhoneEatObjectContainer);
    c.field("cameraStepContainer", &T::cameraStepContainer);
}
