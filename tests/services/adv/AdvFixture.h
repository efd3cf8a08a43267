// Fixture of the ad-manager and statistics tests: a small ad table, fresh remote
// configuration defaults, an empty save record, and the game's command channel running
// for real (SdkBridge -> QKSdkMiddleware -> Android bridge) against the Java test double
// of the phone's channel SDK. The double records every command; `answer` turns an
// "/c/openAdv" command into the result the test wants (delivered next frame, as on a phone).
#pragma once
#include "services/adv/mgrAdv.h"
#include "services/sdk/SdkBridge.h"
#include "services/statistics/GameStatistics.h"

#include "framework/event/IEventListener.h"
#include "platform/java/FakeJava.h"
#include "tests/support/EngineTest.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace advtest {

using Json = nlohmann::ordered_json;

// Records the deliveries of some bus messages, in order.
class BusLog : public IEventListener {
public:
    explicit BusLog(std::vector<std::string> names);
    bool isListenerValid() override { return true; }
    std::vector<std::string> names;
    std::vector<std::any> payloads;
    size_t count(const std::string& name) const;
    // The AdvUserData payloads of one message.
    std::vector<AdvUserData> advData(const std::string& name) const;
};

class AdvFixture : public hole::test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the fixture's ad table (and the given extra tables, merged in).
    void loadTables(const Json& extra = Json::object());
    // mgrAdv on a "Main" object, as start-up adds it.
    void createManager();

    // The commands the channel SDK received, parsed; only those with the given path.
    std::vector<Json> commands(const std::string& cmd = "") const;
    // The "/c/postTallisor" lists received, as arrays.
    std::vector<Json> tallies() const;
    // Posts a reply from the phone; delivered at the next frame.
    void phoneReply(const std::string& cmd, const Json& data);

    // Answers each "/c/openAdv" with these replies; by default none.
    std::function<std::vector<std::string>(const Json& openAdv)> answer;

    std::shared_ptr<javabridge::FakeJavaRuntime> runtime;
};

// The /c/openAdvResult reply text echoing a request's userData.
std::string openAdvResult(const Json& openAdv, int code, int actualShowCount = 0);

} // namespace advtest
