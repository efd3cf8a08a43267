// QKAdvEnum: the enumerations of the SDK's ad system and the launch cool-down of each
// ad type. The member names double as texts: counter keys ("datypevideo.sc") and the
// "advInfo" statistics use them, so they are spelt exactly as below.
//
//   QKAdvEnum::name(QKAdvEnum::AdvType::video);          // "video"
//   QKAdvEnum::getLaunchCd(QKAdvEnum::AdvType::video);   // "i_sdk_adv_video_launch_cd", ms
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace QKSDK::Base::Ad {

class QKAdvEnum {
public:
    enum class AdvType {
        all = 0, splash = 1, inter = 2, video = 3, intervideo = 4, banner = 5, custom = 6,
        embed = 7, url = 8, paster = 9, icon = 10, grid = 11, share = 12
    };
    enum class RewardType { show = 0, click = 1, CloseNotSkip = 2 };
    // Bit flags: a class may support both.
    enum LoadType : int { ordinary = 1, preload = 2 };
    enum class CountExp { rc = 0, sc = 1, cc = 2, fc = 3, mcc = 4 };
    enum class DateExp { t = 0, d = 1, w = 2, m = 3, y = 4 };
    enum class StatisType {
        totalAdvRequest = 0, branchAdvRequest = 1, success = 2, failed = 3, clicked = 4, playStart = 5,
        playCompletion = 6, loadAdvRequest = 7, loadAdvSuccess = 8, loadAdvFailed = 9, close = 10, hide = 11
    };

    static constexpr std::array<AdvType, 13> ALL_ADV_TYPES = {
        AdvType::all, AdvType::splash, AdvType::inter, AdvType::video, AdvType::intervideo,
        AdvType::banner, AdvType::custom, AdvType::embed, AdvType::url, AdvType::paster,
        AdvType::icon, AdvType::grid, AdvType::share};
    static constexpr std::array<CountExp, 5> ALL_COUNT_EXPS = {CountExp::rc, CountExp::sc, CountExp::cc,
                                                               CountExp::fc, CountExp::mcc};
    // Counter periods in counting order.
    static constexpr std::array<DateExp, 5> ALL_DATE_EXPS = {DateExp::t, DateExp::d, DateExp::w, DateExp::m,
                                                             DateExp::y};

    static const std::string& name(AdvType t);
    static const std::string& name(CountExp c);
    static const std::string& name(DateExp d);
    static const std::string& name(StatisType s);

    // Milliseconds after SDK start during which ads of this type may not play; read
    // from the SDK configuration ("i_sdk_adv_<type>_launch_cd", 0 when absent) for
    // inter, video, banner, embed, url and paster; 0 for every other type.
    static int64_t getLaunchCd(AdvType t);
};

} // namespace QKSDK::Base::Ad
