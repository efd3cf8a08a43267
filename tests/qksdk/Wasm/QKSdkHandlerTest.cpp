/*
 * Checks how the handler passes calls to a web host and brings the host's answers back to the
 * right callbacks. Each Init or ReadFile hands the host a callback id, and an answer carrying that
 * id is looked up among the pending entries. The host here only records, so the tests take the ids
 * from it and send the answers themselves, in any order they like. Handler, bridge and host are
 * static state, which the fixture resets around each test.
 */
#include "qksdk/Wasm/QKSdkHandler.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace QKSDK::Wasm;

namespace {

struct RecordingHost : QKWebHost {
    std::vector<std::string> inits, requests, readParams, readIds;
    void QK_Init(const std::string& id) override { inits.push_back(id); }
    void QK_Request(const std::string& cmd) override { requests.push_back(cmd); }
    void QK_ReadFile(const std::string& param, const std::string& id) override {
        readParams.push_back(param);
        readIds.push_back(id);
    }
    std::string QK_Config() override { return R"({"s_prj_id":"7"})"; }
};

// The result is JSON text inside JSON: res is dumped first and stored as a string, so
// {"bSuccess":true} arrives quoted and the handler has to parse twice.
std::string answer(const std::string& id, const std::string& type, const nlohmann::json& res) {
    return nlohmann::json{{"callbackId", id}, {"type", type}, {"res", res.dump()}}.dump();
}

class QKSdkHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestle::Log::setConsole(false);
        // The reset comes before the new host is installed, so each test starts with an empty
        // handler and a host that has recorded nothing.
        QKSdkHandler::resetForTest();
        host = std::make_shared<RecordingHost>();
        QKSdkHandler::setHost(host);
    }
    void TearDown() override {
        QKSdkHandler::resetForTest();
        kestle::Log::reset();
    }
    std::shared_ptr<RecordingHost> host;
};

TEST_F(QKSdkHandlerTest, InitAnswerThenEveryResponseReachesItsCallbacks) {
    auto h = QKSdkHandler::Instance();
    std::vector<bool> inits;
    std::vector<std::string> responses;
    // Both callbacks share one id. The answer's type decides which is called: init uses up its
    // callback, response may come repeatedly.
    h->Init([&](bool ok) { inits.push_back(ok); }, [&](const std::string& r) { responses.push_back(r); });
    ASSERT_EQ(host->inits.size(), 1u);
    std::string id = host->inits[0];

    h->InitCallback(answer(id, "init", {{"bSuccess", true}}));
    h->InitCallback(answer(id, "init", {{"bSuccess", false}})); // init was cleared: not called again
    h->InitCallback(answer(id, "response", {{"response", "{\"cmd\":\"/c/a\"}"}}));
    h->InitCallback(answer(id, "response", {{"response", "second"}}));
    EXPECT_EQ(inits, std::vector<bool>{true});
    EXPECT_EQ(responses, (std::vector<std::string>{"{\"cmd\":\"/c/a\"}", "second"}));
    EXPECT_EQ(h->pendingInits(), 1u); // an entry with a response callback stays

    // Ignored: empty text, unknown id, other types, malformed answers.
    h->InitCallback("");
    h->InitCallback(answer("nope", "response", {{"response", "x"}}));
    h->InitCallback(answer(id, "other", {{"response", "x"}}));
    h->InitCallback("{not json");
    h->InitCallback(answer(id, "response", nlohmann::json::array()));
    EXPECT_EQ(responses.size(), 2u);

    // An entry with only an init callback goes once answered.
    h->Init([&](bool ok) { inits.push_back(ok); }, nullptr);
    h->InitCallback(answer(host->inits[1], "init", {{"bSuccess", false}}));
    EXPECT_EQ(inits, (std::vector<bool>{true, false}));
    // The entry left is the first one, held by its response callback; the second had nothing more
    // to wait for.
    EXPECT_EQ(h->pendingInits(), 1u);
}

TEST_F(QKSdkHandlerTest, ReadsGetDistinctIdsAndOneAnswerEach) {
    auto h = QKSdkHandler::Instance();
    std::vector<std::string> got;
    kestle::Random::seed(42);
    h->ReadFile("a.txt", [&](const std::string& r) { got.push_back("a:" + r); });
    // With the same seed the random part of both ids is equal, so the ids can only differ through
    // something else that the handler adds.
    kestle::Random::seed(42); // the same random value again
    h->ReadFile("b.txt", [&](const std::string& r) { got.push_back("b:" + r); });
    ASSERT_EQ(host->readIds.size(), 2u);
    EXPECT_NE(host->readIds[0], host->readIds[1]);
    EXPECT_EQ(nlohmann::json::parse(host->readParams[0])["file"], "a.txt");

    // Answered in reverse order to show that the id decides and not the position. The second
    // answer for the same id finds no entry and is dropped.
    h->ReadFileCallback(answer(host->readIds[1], "", {{"result", "B"}}));
    h->ReadFileCallback(answer(host->readIds[1], "", {{"result", "again"}}));
    h->ReadFileCallback(answer(host->readIds[0], "", {{"result", "A"}}));
    EXPECT_EQ(got, (std::vector<std::string>{"b:B", "a:A"}));
    EXPECT_EQ(h->pendingReads(), 0u);
}

TEST_F(QKSdkHandlerTest, ConfigTextAndBridgeInstance) {
    // There is no bridge until the static Init has run.
    EXPECT_EQ(QKBridge::Instance(), nullptr);
    QKSdkHandler::Init();
    ASSERT_NE(QKBridge::Instance(), nullptr);
    EXPECT_EQ(QKBridge::Instance()->GetOutConfig(), R"({"s_prj_id":"7"})");
    QKSdkHandler::Instance()->Request("{\"cmd\":\"/c/x\"}");
    EXPECT_EQ(host->requests, std::vector<std::string>{"{\"cmd\":\"/c/x\"}"});

    QKSdkHandler::setHost(nullptr); // no web host: nothing happens, no configuration
    EXPECT_EQ(QKSdkHandler::Instance()->GetOutConfig(), "");
    QKSdkHandler::resetForTest(); // the old handler is gone: the bridge forgets it
    EXPECT_EQ(QKBridge::Instance(), nullptr);
}

} // namespace
