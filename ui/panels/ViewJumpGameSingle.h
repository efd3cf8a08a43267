// A single wobbling icon of another game (jump type "single") that the panel base puts
// into panels with a jump point; tapping it jumps to that game. It stays hidden until
// the channel has listed a game, and asks for a fresh entry after every wobble (every
// 4.1 s while it exists).
#pragma once
#include "framework/view/ViewBase.h"
#include "services/sdk/SdkStruct.h"
#include "platform/tween/Sequence.h"

#include <string>
#include <vector>

namespace wexa {
class Loader;
}

class ViewJumpGameSingle : public ViewBase {
public:
    std::string JUMP_TYPE = "single";
    std::vector<SdkStruct::JumpInfoData> datas;
    tween::SequencePtr rotationTween;
    wexa::Loader* loaderIcon = nullptr;

    std::string getSourceName() override { return "ui://channel/ViewJumpGameSingle"; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;

    void onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& reply);
    void fillData(const std::vector<SdkStruct::JumpInfoData>& datas);
    void onTap();
};
