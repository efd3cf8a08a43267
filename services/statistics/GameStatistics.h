// GameStatistics: game events as flat lists of texts, sent to the channel SDK as the
// command "/c/postTallisor" (no reply). Every list starts with the event name, carries the
// event's values, then the tutorial flag g ("1" while the guide runs, else "0"), then the
// caller's extra values.
//
//   GameStatistics::init();                                   // once-only ids from the save record
//   GameStatistics::statisCommonEvent("90000", "1", "0");     // ["commonEvent","90000","1","0",g]
//   GameStatistics::statisCommonEventOnce("90002");           // only the first time for this player
//
// A value given as nothing is sent as JSON null. Ids already reported once live under
// the save key "key_statistics" ({"90002":1}).
//
// init() also plugs the panels' view-time statistics (ViewServiceHooks) into here; the
// progress layer above forwards its own calls here once initialised() says so.
// The tutorial flag comes from the probe given to setGuideProbe, else from the guide's
// slot for the panels (ViewServiceHooks::isGuideRunning); false while neither is set.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class GameStatistics {
public:
    using Text = std::optional<std::string>;
    using List = std::vector<Text>;
    using Params = std::optional<std::vector<std::string>>;

    static constexpr const char* KEY_STATISTICS = "key_statistics";
    static constexpr const char* CMD_POST_TALLISOR = "/c/postTallisor";

    static inline bool enable = true;
    static inline std::map<std::string, int> onceEventId;
    static inline std::map<std::string, int> test_data;

    static void init();
    // init() has run (and no reset() since).
    static bool initialised();

    static void statisOnStageStart(const Text& stageName, const Text& reason, const Params& userParams = std::nullopt);
    static void statisOnStageEnd(const Text& stageName, const Text& result, const Text& reason,
                                 const Params& userParams = std::nullopt);
    static void statisOnAddItemAmount(const Text& itemId, int64_t amountDelta, const Text& reason,
                                      const Params& userParams = std::nullopt);
    static void statisOnSubItemAmount(const Text& itemId, int64_t amountDelta, const Text& reason,
                                      const Params& userParams = std::nullopt);
    static void statisOnItemBought(const Text& shopId, int64_t amount, const Text& reason,
                                   const Params& userParams = std::nullopt);
    static void statisOnBuyAction(const Text& reason, const Text& shopName, const Text& result,
                                  const Params& userParams = std::nullopt);
    static void statisCommonEvent(const Text& id, const Text& param1, const Text& param2,
                                  const Params& userParams = std::nullopt);
    static void statisVideoPointEvent(const Text& adStatisticsId, const Text& state,
                                      const Params& userParams = std::nullopt);
    static void statisCommonEventOnce(const std::string& id);

    // Sends a prepared list; while sendGate says no, the list is held (at most
    // kMaxHeld, the oldest dropped beyond that) until releaseHeld().
    static void postTallisor(const List& data);

    // Privacy consent: statistics go out only while this says yes (unset: always).
    static inline std::function<bool()> sendGate;
    static constexpr size_t kMaxHeld = 500;
    // Sends the held lists, oldest first.
    static void releaseHeld();
    static size_t heldCount();
    static void logAllData();

    static bool isGuiding();
    static void setGuideProbe(std::function<bool()> probe);

    // Tests: back to the launch state (enabled, nothing remembered, no guide probe).
    static void reset();

private:
    static void send(List list, const Params& userParams);
};
