// Shared fixture of the progress tests: a small configuration document, a fresh bag,
// fresh regeneration timers, an empty save record and a wall clock fixed at a known
// local date (2026-03-10 12:00 UTC, zone offset 0).
#pragma once
#include "progress/ProgressSupport.h"
#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Clock.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace progress_test {

// 2026-03-10 12:00:00 UTC.
constexpr int64_t kStartUnix = 1773144000;

// The configuration used by the tests unless a test loads its own.
const char* defaultConfig();

// Loads a configuration document text into db (fails the test on decode errors).
void loadConfig(const std::string& text);

// A fresh, empty save record (nothing is written to disk: the write tick never starts).
void clearSave();

// Records the messages posted and sent on the bus, in order.
class MessageLog : public IEventListener {
public:
    explicit MessageLog(std::vector<std::string> names);
    bool isListenerValid() override { return true; }
    std::vector<std::string> names;      // every delivery, in order
    std::vector<std::any> payloads;
    size_t count(const std::string& name) const;
};

class ProgressFixture : public hole::test::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // New bag and timers over the current save record, loaded like at start-up.
    void startBagAndTimers();
    // mgrGame's start: all-zero record, then load.
    void startGame();

    std::string saved(const std::string& key) const;
    void setSaved(const std::string& key, const std::string& value);
    void advance(int64_t seconds);
    int64_t now() const;

    std::unique_ptr<mItem> bag;
    std::unique_ptr<mAutoIncreaseItem> regen;
};

} // namespace progress_test
