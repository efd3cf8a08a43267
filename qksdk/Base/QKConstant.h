// QKConstant: the SDK's shared constants (ad preload states, result codes, weights and
// the messages the ad features answer with) and, as QKConstant::QKCmd, the command
// vocabulary between the game and the SDK.
#pragma once
#include "qksdk/Base/QKCmd.h"

#include <string>

namespace QKSDK::Base {

// A stateless holder of static members, used without an instance. The integers are compile-time
// constants and can serve as case labels; the texts are inline std::string objects, so this header
// can be included in many places while the program keeps one copy of each.
struct QKConstant {
    using QKCmd = Base::QKCmd;

    // No state has the value 0, so a zero-initialised variable matches none of them.
    static constexpr int ADV_PRELOAD_STATE_READY = 1;
    static constexpr int ADV_PRELOAD_STATE_LOADING = 2;
    static constexpr int ADV_PRELOAD_STATE_NOAD = 3;

    // Compare result codes by name and not by truth: OBSOLETE is 2, so a plain non-zero test would
    // take it for a success.
    static constexpr int ADV_RESULT_CODE_SUCCESS = 1;
    static constexpr int ADV_RESULT_CODE_FAILED = 0;
    static constexpr int ADV_RESULT_CODE_OBSOLETE = 2;

    // The defaults are ordered: 100 for must, 1 for random and 0 for disabled. Keep that order
    // when changing a number.
    static constexpr int ADV_MUST_DEFAULT_WEIGHT = 100;
    static constexpr int ADV_RANDOM_DEFAULT_WEIGHT = 1;
    static constexpr int ADV_DISABLE_DEFAULT_WEIGHT = 0;

    static inline const std::string ADV_RESULT_MSG_FAILED = "哎呀,广告走丢啦";
    static inline const std::string ADV_RESULT_MSG_SUCCESS = "展示广告成功";
    static inline const std::string ADV_NATIVE_RESULT_MSG_SUCCESS = "加载原生广告数据成功";
    static inline const std::string ADV_NATIVE_RESULT_MSG_FAIL = "加载原生广告数据失败";
    static inline const std::string ADV_VIDEO_PLAY_FAIL_MSG = "视频未播放完成";
    static inline const std::string ADV_RESULT_MSG_CLICK = "点击广告";
    static inline const std::string ADV_RESULT_MSG_CLOSE = "关闭广告";
    static inline const std::string ADV_NATIVE_OBSOLETE_MSG = "原生广告数据作废";
    static inline const std::string ADV_SLOT_NOT_FOUND = "advSlot未找到!";
    static inline const std::string ADV_SLOT_NOT_EXECUTING = "advSlot没有广告执行!";
    static inline const std::string ADV_CLICK_SUCCESS = "点击成功";
    static inline const std::string ADV_CLOSE_SUCCESS = "关闭成功";
    static inline const std::string ADV_CLOSE_FAILED = "关闭失败";
    static inline const std::string ADV_TYPE_NO_ADV_SHOWING = "此广告类型没有广告展示";
    static inline const std::string ADV_OBJECT_NOT_FOUND = "广告对象未找到";
    static inline const std::string ADV_NOT_SHOW = "广告未展示";
    static inline const std::string ADV_REQUEST_BEFORE_ADV_OBJECT_INIT = "广告对象还未创建，初始化还未完成,无法展示广告";
    static inline const std::string ADV_IS_LOADING = "广告加载中,跳过展示";
    static inline const std::string ADV_SDK_IS_NOT_INIT = "sdk未初始化，或初始化失败";
};

} // namespace QKSDK::Base
