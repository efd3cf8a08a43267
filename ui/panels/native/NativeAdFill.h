// What the two game-drawn ad panels share: the nodes an ad is drawn into, the picture
// address rule, the fill of the texts and the tiny-picture fallback.
#pragma once
#include "services/sdk/SdkStruct.h"

#include <string>

namespace wexa {
class Loader;
class Text;
} // namespace wexa

namespace native_ad {

// The ad's nodes as a panel binds them (any may be null).
struct Nodes {
    wexa::Loader* spriteDefaultAdvIcon = nullptr;
    wexa::Loader* advIcon = nullptr;
    wexa::Text* labelDefaultAdvDesc = nullptr;
    wexa::Text* advTitle = nullptr;
    wexa::Text* advDesc = nullptr;
    wexa::Text* advOrigin = nullptr;
};

// Channels hand a short webp form of their jpg pictures that the picture loader cannot
// show: every "jpg.short.webp" becomes "jpg".
std::string pictureUrl(const std::string& url);

// Picture address, title, description and source line (shown only when the ad has one).
// The record's url is rewritten by pictureUrl.
void fill(const Nodes& n, SdkStruct::NativeData& data);

// A downloaded picture below 10 pixels in width or height is no picture: the default
// one shows with the description beside it. True when it replaced the ad picture now.
bool replaceTinyPicture(const Nodes& n);

} // namespace native_ad
