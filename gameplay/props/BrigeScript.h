// The bridge between two stage views: 15 pieces, hidden and lowered when created, shown
// one after another on a fixed beat when the stage controller calls showBrige.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <array>
#include <vector>

class BrigeScript : public kestle::Behaviour {
public:
    std::vector<kestle::Handle<kestle::GameObject>> brigeObjects;

    // The bridge is built for exactly this many pieces.
    static constexpr int kPieceCount = 15;
    // Piece i shows after kShowFrames[i] / 30 s.
    static constexpr std::array<int, kPieceCount> kShowFrames{1, 3, 5, 5, 9, 10, 12, 15, 17, 17, 19, 22, 27, 29, 31};
    static constexpr float kHiddenHeight = -0.008f;
    static constexpr float kShownHeight = -0.0009f;
    static constexpr const char* kCountError = "BrigeScript list count not same,please check it";

    void onCreated() override;
    // Logs kCountError and shows nothing unless there are exactly 15 pieces.
    void showBrige();
    void hideBrige() {}
};
