// Screen-recording actions of "/c/recorderGameVideo". Only Start and Stop are sent.
#pragma once
#include <string>

struct RecordVideoAction {
    static inline const std::string Start = "start";
    static inline const std::string Pause = "pause";
    static inline const std::string Resume = "resume";
    static inline const std::string Stop = "stop";
};
