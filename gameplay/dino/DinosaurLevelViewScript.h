// The stage view of the dinosaur mode (15): three roaming areas, each given by its
// lower-left and upper-right corner objects, and the dinosaurs of the view in order.
// When play starts ("MSG_KONG_LONG_MODE_START") the dinosaurs are dealt to the areas
// 1, 2, 3, 1, 2, 3, ... and start roaming. It has no per-frame work.
#pragma once
#include "gameplay/stage/LevelViewScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <vector>

class DinosaurLevelViewScript : public LevelViewScript {
public:
    kestle::Handle<kestle::GameObject> areaLeftBottomHolder1, areaLeftBottomHolder2, areaLeftBottomHolder3;
    kestle::Handle<kestle::GameObject> areaRightTopHolder1, areaRightTopHolder2, areaRightTopHolder3;
    std::vector<kestle::Handle<kestle::GameObject>> konglongList;

    void onBegin() override;
    void onMsgKongLongModeStart();

    // The area index (0, 1 or 2) of the k-th dinosaur, counting from 1.
    static int areaIndexOf(int k);
};
