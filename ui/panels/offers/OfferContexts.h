// The context records of the rewarded-ad offer popups: plain records the opener fills
// and passes to Director::openPanel / openPanelByWait; the popup reads them when it has
// loaded. A record of another class counts as no context.
//
//   PanelFreeSkinContext ctx(skinId, [] { resumePlay(); });
//   Director::openPanelByWait<PanelFreeSkin>(ctx);
//
// The got-new-skin panel's context, PanelGotNewSkinContext, lives with the progression
// state (progress/ProgressPanels.h), which opens that panel too.
#pragma once
#include "gameplay/stage/StagePanels.h"
#include "progress/ItemMoney.h"

#include "framework/utils/Callbacks.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// The add-time offer's context (PanelAddTimeContext), the small-man revive and the
// flying-saucer revive, which the stage controller and the boss view open, are in
// gameplay/stage/StagePanels.h.

// The extra payout, which the money machine opens, is in gameplay/stage/StagePanels.h.

// The free skin: the offered skin, and what runs after the popup closes, whatever the
// outcome.
struct PanelFreeSkinContext {
    int32_t skinId = 0;
    EmptyCallback callback;
    PanelFreeSkinContext() = default;
    PanelFreeSkinContext(int32_t skin, EmptyCallback cb) : skinId(skin), callback(std::move(cb)) {}
};

// The strong start: what runs after the popup closes, whatever the outcome.
struct PanelSuperStartContext {
    std::function<void()> callback;
    PanelSuperStartContext() = default;
    explicit PanelSuperStartContext(std::function<void()> cb) : callback(std::move(cb)) {}
};

// The flying-saucer attribute double: what runs after the popup closes.
struct PanelSuperDoubleUFOContext {
    EmptyCallback callback;
    PanelSuperDoubleUFOContext() = default;
    explicit PanelSuperDoubleUFOContext(EmptyCallback cb) : callback(std::move(cb)) {}
};

// The skin unlock by ad: the skin, and what runs before the popup closes.
struct PanelAdUnlockNewSkinContext {
    int32_t skinId = 0;
    std::function<void()> callback;
    PanelAdUnlockNewSkinContext() = default;
    PanelAdUnlockNewSkinContext(int32_t skin, std::function<void()> cb) : skinId(skin), callback(std::move(cb)) {}
};

// The ad question: the text shown, the ad point, and what runs on a decline or after
// the ad was watched.
struct PanelAdDialogContext {
    std::string desc;
    std::string advName;
    EmptyCallback cancleCallback;
    EmptyCallback sureCallback;
    PanelAdDialogContext() = default;
    PanelAdDialogContext(std::string d, std::string ad, EmptyCallback cancel, EmptyCallback sure)
        : desc(std::move(d)), advName(std::move(ad)), cancleCallback(std::move(cancel)), sureCallback(std::move(sure)) {}
};
