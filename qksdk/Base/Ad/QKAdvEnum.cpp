/*
 * Turns the ad enumerations into their fixed texts and reads launch cool-downs from the
 * configuration. Each name() overload passes its own table to pick(), which returns references to
 * static strings, so the results stay valid for the life of the program.
 */
#include "qksdk/Base/Ad/QKAdvEnum.h"

#include "qksdk/Base/QKConfig.h"

namespace QKSDK::Base::Ad {

namespace {
// The enumerator's value is the index, so each table must keep the order of its enum:
// AdvType::video is 3 and gives names[3], "video". A negative value becomes a huge size_t and so
// also ends as "unknown".
template <size_t N, class E>
const std::string& pick(const std::array<std::string, N>& names, E e) {
    static const std::string unknown = "unknown";
    auto i = static_cast<size_t>(e);
    return i < N ? names[i] : unknown;
}
} // namespace

const std::string& QKAdvEnum::name(AdvType t) {
    static const std::array<std::string, 13> n = {"all", "splash", "inter", "video", "intervideo", "banner", "custom",
                                                  "embed", "url", "paster", "icon", "grid", "share"};
    return pick(n, t);
}

const std::string& QKAdvEnum::name(CountExp c) {
    static const std::array<std::string, 5> n = {"rc", "sc", "cc", "fc", "mcc"};
    return pick(n, c);
}

const std::string& QKAdvEnum::name(DateExp d) {
    static const std::array<std::string, 5> n = {"t", "d", "w", "m", "y"};
    return pick(n, d);
}

const std::string& QKAdvEnum::name(StatisType s) {
    static const std::array<std::string, 12> n = {"totalAdvRequest", "branchAdvRequest", "success",
                                                  "failed",          "clicked",          "playStart",
                                                  "playCompletion",  "loadAdvRequest",   "loadAdvSuccess",
                                                  "loadAdvFailed",   "close",            "hide"};
    return pick(n, s);
}

int64_t QKAdvEnum::getLaunchCd(AdvType t) {
    const char* key = nullptr;
    switch (t) {
    case AdvType::inter: key = "i_sdk_adv_inter_launch_cd"; break;
    case AdvType::video: key = "i_sdk_adv_video_launch_cd"; break;
    case AdvType::banner: key = "i_sdk_adv_banner_launch_cd"; break;
    case AdvType::embed: key = "i_sdk_adv_embed_launch_cd"; break;
    case AdvType::url: key = "i_sdk_adv_url_launch_cd"; break;
    case AdvType::paster: key = "i_sdk_adv_paster_launch_cd"; break;
    // Returns before the configuration is read, so key is not null below.
    default: return 0;
    }
    return QKConfig::getIntValue(key, 0);
}

} // namespace QKSDK::Base::Ad
