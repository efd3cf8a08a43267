/*
 * Checks the SDK log and the error text form. A log line passes the SDK switch first, then goes to
 * the engine log as "QKSDK/<tag>: <message>" and to the registered delegates, which get the tag
 * apart and the level put before the message. The switch, the delegate list and the engine log are
 * shared static state, so the fixture resets them around each test. LogCapture sees what the
 * engine log wrote, RecordingLogger what the delegates received.
 */
#include "qksdk/Tools/QKError.h"
#include "qksdk/Tools/QKLog.h"

#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QKSDK::Tools;
using kestle::LogCapture;
using kestle::LogLevel;

namespace {

struct RecordingLogger : QKLog::DelegateLogger {
    std::vector<std::string> calls;
    bool throws = false;
    void logInfo(const std::string& t, const std::string& m) override { hit("info", t, m); }
    void logError(const std::string& t, const std::string& m) override { hit("error", t, m); }
    void logWarning(const std::string& t, const std::string& m) override { hit("warning", t, m); }
    // Stores the call before it throws, so a logger with throws set still shows that it was
    // reached.
    void hit(const char* op, const std::string& t, const std::string& m) {
        calls.push_back(std::string(op) + "|" + t + "|" + m);
        if (throws) throw std::runtime_error("sink down");
    }
};

class QKLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        kestle::Log::reset();
        kestle::Log::setConsole(false);
        QKLog::reset();
    }
    void TearDown() override {
        QKLog::reset();
        kestle::Log::reset();
    }
};

TEST_F(QKLogTest, SwitchOffWritesNothingAndCallsNoDelegate) {
    auto logger = std::make_shared<RecordingLogger>();
    QKLog::addLogger(logger);
    LogCapture cap;
    // The switch is off here because SetUp reset it and nothing turned it on; a registered
    // delegate alone does not open the log.
    QKLog::logError("T", "x");
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_TRUE(logger->calls.empty());
}

TEST_F(QKLogTest, LinesGoToEngineWithTagAndToDelegatesWithLevelPrefix) {
    auto logger = std::make_shared<RecordingLogger>();
    QKLog::addLogger(logger);
    QKLog::addLogger(logger); // no duplicate check: the second copy gets every line too
    QKLog::setDebug(true);
    LogCapture cap;
    QKLog::logWarning("T", "x");
    QKLog::logInfo("QKUiManager", "m");
    // An empty tag keeps the separators: the engine line is "QKSDK/: e" and the delegate gets an
    // empty middle field.
    QKLog::logError("", "e");
    auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(lines[0].text, "QKSDK/T: x");
    EXPECT_EQ(lines[1].level, LogLevel::Info);
    EXPECT_EQ(lines[1].text, "QKSDK/QKUiManager: m");
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "QKSDK/: e");
    // Both registrations get one line before the next line is sent, hence pairs instead of two
    // runs of three.
    std::vector<std::string> want = {"warning|T|warning:x", "warning|T|warning:x", "info|QKUiManager|info:m",
                                     "info|QKUiManager|info:m", "error||error:e", "error||error:e"};
    EXPECT_EQ(logger->calls, want);
}

// Writing the SDK switch drives the engine log; an SDK log call afterwards must not
// switch the engine log off again once the game has turned it back on.
TEST_F(QKLogTest, WritingSwitchSetsEngineLogButReadingLeavesItAlone) {
    QKLog::setDebug(false);
    EXPECT_FALSE(kestle::Log::enabled());
    kestle::Log::setEnabled(true); // the game switches its log on at start
    QKLog::logError("T", "sdk line");
    EXPECT_FALSE(QKLog::isDebug());
    EXPECT_TRUE(kestle::Log::enabled());
    LogCapture cap;
    kestle::Log::error("game error");
    EXPECT_TRUE(cap.contains("game error", LogLevel::Error));
    EXPECT_FALSE(cap.contains("sdk line"));

    // With an argument isDebug writes the switch, so this is the setter form of the call read
    // above without one.
    QKLog::isDebug(true);
    EXPECT_TRUE(kestle::Log::enabled());
}

TEST_F(QKLogTest, ThrowingDelegateDoesNotThrowAndLaterDelegatesStillGetTheLine) {
    auto bad = std::make_shared<RecordingLogger>();
    bad->throws = true;
    auto good = std::make_shared<RecordingLogger>();
    // The throwing logger must be registered first: the line reaching the second one then proves
    // that delivery goes on past the exception.
    QKLog::addLogger(bad);
    QKLog::addLogger(good);
    QKLog::setDebug(true);
    LogCapture cap;
    EXPECT_NO_THROW(QKLog::logInfo("T", "x"));
    EXPECT_EQ(good->calls, std::vector<std::string>{"info|T|info:x"});
    EXPECT_TRUE(cap.contains("QKSDK/T: x"));
    EXPECT_TRUE(cap.contains("delegate logger failed", LogLevel::Error));
}

TEST(QKErrorTest, TextFormHasCodeAndMessageOnly) {
    // A missing message prints as nothing after "errMsg:", and the description "any" appears
    // nowhere in the text.
    EXPECT_EQ(QKError(3, std::nullopt, "any").toString(), "code:3 errMsg:");
    EXPECT_EQ(QKError(-7, "bad", std::nullopt).toString(), "code:-7 errMsg:bad");
    QKError e(1, "m", "d");
    EXPECT_EQ(e.desc().value_or(""), "d");
}

} // namespace
