/*
 * Counts the flags of swallowed objects and moves the stage through its QTEs and camera steps as
 * the table rows come to hold. Each count event raises one counter, then tests the QTE table and
 * after it the camera table, and the indices passed are run through the virtual exec methods that
 * stage views override. The QTE step is kept in the view, the camera step in mgrGame.
 */
#include "modes/donut/DonutLevelViewScript.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ObjExtentions.h"
#include "platform/kestle/Log.h"

#include <any>
#include <glm/glm.hpp>

KESTLE_COMPONENT(DonutLevelViewScript) { DonutLevelViewScript::describe(c); }

void DonutLevelViewScript::onBegin() {
    QKEventDispatcher::RegisterEvent("DONUT_EATED_OBJECT_FLAG_UNIQUE_COUNT_CHANGED", this, [this](const std::any& d) {
        if (auto* id = std::any_cast<int>(&d)) onMsgDonutEatedObjectFlagUniqueCountChanged(*id);
    });
}

void DonutLevelViewScript::fillLists() {
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    const std::string prefab = row ? row->prefabName : std::string();
    qteDataList = donut::qteRowsOf(prefab);
    cameraDataList = donut::cameraRowsOf(prefab);
}

void DonutLevelViewScript::adaptCamera() {
    // The rows are loaded here, not in onBegin: until the first call both lists are empty, so
    // flags are counted but no step can come due. A stage without QTE rows reads the tables again
    // on each call.
    if (qteDataList.empty()) fillLists();
    const int step = mgrGame::donutCameraStep;
    if (step < 0 || step >= static_cast<int>(cameraDataList.size())) {
        kestle::Log::warning("donut: no camera row at step " + std::to_string(step) + " of " + gameObject().name() +
                             " (" + std::to_string(cameraDataList.size()) + " rows), camera left as it is");
        return;
    }
    auto* container = cameraStepContainer.get();
    if (!container) return;
    const std::string& nodeName = cameraDataList[static_cast<size_t>(step)].cameraNodeName;
    auto* node = ObjExtentions::FindChild(container, nodeName);
    if (!node) {
        kestle::Log::warning("donut: no step node " + nodeName + " under " + container->name());
        return;
    }
    if (auto* cam = ObjExtentions::FindChild(node, "CameraStep"))
        QKEventDispatcher::DispatchEvent("DONUT_CAMERA_POSITION_CHANGED", cam->transform().localPosition());
    for (int i = 0; i < container->childCount(); ++i)
        if (auto* child = container->child(i)) child->setActive(child->name() == nodeName);
    kestle::Log::info("donut: camera step " + std::to_string(step) + " (" + nodeName + ")");
}

void DonutLevelViewScript::onMsgDonutEatedObjectFlagUniqueCountChanged(int flagId) {
    ++donutEatedObjectFlagUniqueIdDict[std::to_string(flagId)];
    adaptInnerQTE();
    adaptInnerCameraStep();
}

void DonutLevelViewScript::adaptInnerQTE() {
    const int to = donut::highestHoldingAbove(qteDataList, qteStep, donutEatedObjectFlagUniqueIdDict);
    if (to < 0) return;
    const int from = qteStep + 1;
    // With qteStep 0 and row 2 holding, QTEs 1 and 2 both run, even if row 1 does not hold. The
    // step is stored before they run, so the next test starts past them.
    qteStep = to;
    for (int i = from; i <= to; ++i) runQte(i);
}

void DonutLevelViewScript::adaptInnerCameraStep() {
    const int to = donut::highestHoldingAbove(cameraDataList, mgrGame::donutCameraStep, donutEatedObjectFlagUniqueIdDict);
    if (to < 0) return;
    const int from = mgrGame::donutCameraStep + 1;
    mgrGame::donutCameraStep = to;
    // The new step's node is made active before the step actions run; only the highest step is
    // shown, while the actions of those passed still run in order.
    adaptCamera();
    for (int i = from; i <= to; ++i) runCameraStep(i);
}

void DonutLevelViewScript::runQte(int index) {
    kestle::Log::info("donut: QTE " + std::to_string(index));
    switch (index) {
    case 0: execQte0(); break;
    case 1: execQte1(); break;
    case 2: execQte2(); break;
    // An index past 2 has no method to call; the step still advances.
    default: break;
    }
}

void DonutLevelViewScript::runCameraStep(int index) {
    switch (index) {
    case 0: execCameraStep0(); break;
    case 1: execCameraStep1(); break;
    case 2: execCameraStep2(); break;
    default: break;
    }
}
