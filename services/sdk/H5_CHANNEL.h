// The channels a channel app name can denote. mgrSdk keeps the lower-cased app name of
// the channel information to compare with these.
#pragma once
#include <string>

struct H5_CHANNEL {
    static inline const std::string WEIXIN = "weixin";
    static inline const std::string TOUTIAO = "toutiao";
    static inline const std::string DOUYIN = "douyin";
    static inline const std::string BAIDU = "baidu";
    static inline const std::string C_4399 = "4399minigame";
    static inline const std::string VIVO = "vivo";
    static inline const std::string OPPO = "oppoqg";
    static inline const std::string DEMO = "qksdkdemo";
};
