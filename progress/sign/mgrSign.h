// mgrSign: the five-day sign-in series. One new day may be signed per calendar day
// (local wall clock), days 1 to 5 in order; after day 5 the series is over for good.
// The sign-in panel pays each day's reward from its own table; this keeps which days
// are signed, the day that is due and when the player last signed.
//
//   if (mgrSign::isCanSignByDay(mgrSign::getCurDay()))
//       if (mgrSign::setSign(mgrSign::getCurDay())) payTheDay();   // paid once per day
//
// State is static and saved under "mgrSign" after every change. The due day is fixed
// when the record loads at start-up: within one run it does not move, so a player who
// signs today signs the next day only after a restart on a later day.
//
// Saves written by the older sign-in store carry only "sign_data" (its entry "5_signin"
// counts the days signed); loading turns them into the day record.
#pragma once
#include "progress/OrderedDict.h"

#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"

#include <cstdint>
#include <optional>
#include <string>

class mgrSign : public kestle::Behaviour, public IEventListener {
public:
    // One entry of the older sign-in store.
    struct RecoreSignInfo {
        int32_t count = 0;    // days signed
        int64_t lastTime = 0; // wall-clock seconds of the last signing
        bool operator==(const RecoreSignInfo&) const = default;
    };
    using SignData = progress::OrderedDict<std::string, RecoreSignInfo>;
    using SignRecord = progress::OrderedDict<std::string, bool>;

    // The saved record; an absent map is written as null.
    struct SaveInfo {
        std::optional<SignData> sign_data; // older store; only "5_signin" is used
        std::optional<SignRecord> signRecord; // "1".."5" -> signed
        int32_t curDay = 0;
        int64_t lastSignTime = 0;
        bool operator==(const SaveInfo&) const = default;
    };

    static constexpr const char* SAVE_KEY = "mgrSign";
    static constexpr const char* OLD_STORE_KEY = "5_signin";
    static constexpr int DAY_COUNT = 5;

    static SaveInfo currSaveInfo;

    bool isListenerValid() override { return true; }
    void onBegin() override { loadRecord(); }

    // Clears the state, reads the saved record and fixes the due day (see the .cpp).
    static void loadRecord();
    static void saveRecord();

    static int getCurDay() { return currSaveInfo.curDay; }
    static bool isSigned(int iDay);
    static bool isCanSignByDay(int iDay);
    // Nothing can be signed now.
    static bool isAllSigned();
    // Marks the day signed, stamps the signing time and saves. A day that is already
    // signed (a repeated answer of the same signing) or outside 1..5 changes nothing and
    // answers false, so a caller that pays on true pays each day once.
    static bool setSign(int iDay);
    static int64_t getLastSignTime() { return currSaveInfo.lastSignTime; }

    // The older store.
    static bool isAllDaysSigned();
    static RecoreSignInfo get5Signin();
    static void set5Signin(int count);
    static bool isCanSign();
    static const SignData& getSignData();

    // JSON text of a record, and its reading (throws on text that does not fit).
    static std::string toJsonText(const SaveInfo& info);
    static SaveInfo fromJsonText(const std::string& text);

    // Tests: the state of a fresh process.
    static void reset() { currSaveInfo = SaveInfo{}; }
};
