// Test doubles for the game's side of the SDK, header-only for the test binaries that
// link the game layers (the support library itself links only the engine):
//
//   ScriptedChannel: the channel SDK as the in-process bridge sees it: starts at once,
//   records every command and answers when the test says so (reply) or, in a subclass,
//   by itself. Install with QKSDK::Reflecter::QKSdkHosts::setCore(channel).
//
//   BusMessages: records deliveries of the named messages of the game's bus, in order.
#pragma once
#include "framework/event/IEventListener.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Json.h"
#include "qksdk/Reflecter/QKSdkHosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

namespace hole::test {

struct ScriptedChannel : QKSDK::Reflecter::QKSdkCoreHost {
    using Json = kestle::Json;
    QKSDK::Reflecter::TextCallback res;
    std::vector<Json> sent;

    void Init(QKSDK::Reflecter::BoolCallback cb, QKSDK::Reflecter::TextCallback r) override {
        res = std::move(r);
        if (cb) cb(true);
    }
    void JsonAPI(const std::string& s) override { sent.push_back(Json::parse(s)); }

    void reply(const std::string& cmd, const Json& data) {
        Json env = Json::object();
        env["cmd"] = cmd;
        env["data"] = data;
        res(env.dump());
    }
    std::vector<Json> sentOf(const std::string& cmd) const {
        std::vector<Json> out;
        for (const auto& s : sent)
            if (s.value("cmd", "") == cmd) out.push_back(s.contains("data") ? s["data"] : Json());
        return out;
    }
    size_t count(const std::string& cmd) const { return sentOf(cmd).size(); }
    // The data of the last command on `cmd` (fails the test when there is none).
    Json last(const std::string& cmd) const {
        auto all = sentOf(cmd);
        EXPECT_FALSE(all.empty()) << "no command " << cmd << " was sent";
        return all.empty() ? Json() : all.back();
    }
};

class BusMessages : public IEventListener {
public:
    explicit BusMessages(std::vector<std::string> wanted) {
        for (const auto& n : wanted)
            QKEventDispatcher::RegisterEvent(n, this, [this, n](const std::any& d) {
                names.push_back(n);
                payloads.push_back(d);
            });
    }
    ~BusMessages() override { QKEventDispatcher::RemoveEvent(this); }
    BusMessages(const BusMessages&) = delete;
    BusMessages& operator=(const BusMessages&) = delete;
    bool isListenerValid() override { return true; }

    size_t count(const std::string& n) const { return static_cast<size_t>(std::count(names.begin(), names.end(), n)); }
    template <class T> T payload(const std::string& n) const {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == n) return std::any_cast<T>(payloads[i]);
        ADD_FAILURE() << "no message " << n;
        return T{};
    }
    // The payloads that are texts, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& p : payloads)
            if (const auto* s = std::any_cast<std::string>(&p)) out.push_back(*s);
        return out;
    }

    std::vector<std::string> names;
    std::vector<std::any> payloads;
};

} // namespace hole::test
