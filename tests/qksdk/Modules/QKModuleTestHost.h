// A reply recorder standing in for the SDK manager, for module tests.
#pragma once
#include "qksdk/Modules/QKModuleHost.h"

#include <vector>

namespace sdktest {

struct RecordingHost : QKSDK::Base::QKModuleHost {
    struct Reply { std::string path; nlohmann::ordered_json data; bool lineUp; };
    std::vector<Reply> replies;
    void SendMsgToGame(const std::string& path, const nlohmann::ordered_json& data, bool lineUp) override {
        replies.push_back({path, data, lineUp});
    }
};

} // namespace sdktest
