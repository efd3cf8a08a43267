// QKStatisEventId: event ids sent as the first game value of common events
// (QKStatisManager::postStatisTypeNameData({"commonEvent", QKStatisEventId::LOGIN_EVENT, ...})).
#pragma once
#include <string>

namespace QKSDK::Statis {

// Names the event id texts that go out as the first game value of a common event. They are plain
// constants with no logic: the caller passes one on, and the manager both announces it on the
// event bus and writes it into the record at slot 3. Being static inline, each string is defined
// in the header and still exists once in the whole program.
struct QKStatisEventId {
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_SINGLE_SHOW = "S_500";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_LIST_SHOW = "S_501";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_SINGLE_CLICK = "S_502";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_LIST_CLICK = "S_503";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_SINGLE_LAUNCH = "S_504";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_LIST_LAUNCH = "S_505";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_REWARD_SHOW = "S_506";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_REWARD_CLICK = "S_507";
    static inline const std::string SDK_CUSTOM_EVENT_JUMP_REWARD_LAUNCH = "S_508";
    // The manager's own share reports send the id "100", not this one or the next.
    static inline const std::string OPEN_SHARE = "S_509";
    static inline const std::string CLICK_SHARE = "S_510";
    static inline const std::string ADD_SUBSCRIPTION = "S_511";
    static inline const std::string CLICK_SUBSCRIPTION = "S_512";
    static inline const std::string CLICK_MORE_GAME_ICON_SINGLE = "S_513";
    static inline const std::string CLICK_MORE_GAME_ICON_REWARD = "S_514";
    static inline const std::string CLICK_MORE_GAME_ICON_LIST = "S_515";
    static inline const std::string CDK = "S_516";
    static inline const std::string CLICK_MORE_GAME_CHANNEL_SYSTEM_BUTTON = "S_517";
    static inline const std::string NATIVE_ADV_CLICK_EVENT = "S_518";
    static inline const std::string WEIXIN_TOUFANG = "S_519";
    static inline const std::string IOS_USERID_EVENT = "S_520";
    static inline const std::string REAL_NAME_AUTHENTICATION = "S_521";
    // For example {"commonEvent", LOGIN_EVENT, "a", "b"} puts "S_522", "a" and "b" in slots 3 to
    // 5; with fewer than three game values the record is refused.
    static inline const std::string LOGIN_EVENT = "S_522";
    static inline const std::string GAME_PACK_EVENT = "S_523";
    static inline const std::string INSTALLATION_SOURCE = "S_524";
    static inline const std::string OPPO_CUSTOM_EVENT = "S_525";
    static inline const std::string LAUNCH_SCENE = "S_526";
    static inline const std::string ADD_SHORTCUT = "S_527";
    static inline const std::string ADD_FAVORITES = "S_528";
    // The numbers run from S_500 to here without a gap or a repeat, so a further id has to take a
    // number outside that range to stay distinct.
    static inline const std::string NATIVE_ADV_DATA_UPLOAD_EVENT = "S_529";
};

} // namespace QKSDK::Statis
