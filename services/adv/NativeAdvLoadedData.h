// NativeAdvLoadedData: the content of a game-drawn ad and the request it answers; the
// payload of "NATIVE_ADV_LOADED" and the context of the native interstitial panel. A
// reply without content leaves `nativeData` empty (the panel then empties itself).
#pragma once
#include "services/adv/AdvUserData.h"
#include "services/sdk/SdkStruct.h"

#include <optional>

struct NativeAdvLoadedData {
    std::optional<SdkStruct::NativeData> nativeData;
    AdvUserData userData;
};
