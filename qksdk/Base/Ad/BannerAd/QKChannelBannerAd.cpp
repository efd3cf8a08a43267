/*
 * Writes a banner style as one line of text, so that x 0.5 with width 1 gives "x:0.5 y:0 width:1
 * height:0".
 */
#include "qksdk/Base/Ad/BannerAd/QKChannelBannerAd.h"

#include <sstream>

namespace QKSDK::Base::Ad {

std::string QKChannelBannerAd::Style::toString() const {
    std::ostringstream s;
    s << "x:" << x << " y:" << y << " width:" << width << " height:" << height;
    return s.str();
}

} // namespace QKSDK::Base::Ad
