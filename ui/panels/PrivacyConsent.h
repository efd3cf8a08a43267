// Privacy consent: whether the player has agreed (save key "bAgree" = "1"), and the hold
// that keeps statistics uploads and ad requests back until the answer is known.
//
//   PrivacyConsent::decide();      // start-up, once the save record and the channel's
//                                  // remote configuration are in
//   if (!PrivacyConsent::mayCollect()) return;   // a statistics upload or an ad request
//   PrivacyConsent::agree();       // the consent panel's yes button
//
// Until decide() runs nothing may be collected: the remote switch that says whether
// consent is asked (db::cop_db::b_auto_alert_advanced_setting) arrives with the channel
// information, so before that the answer is not known. decide() opens the hold when
// consent is not asked or was given before, and keeps it while the question is open.
// agree() stores "1", opens the hold and runs the callbacks given to onOpen (in order,
// once each), so held work goes out. Main thread only.
#pragma once
#include <functional>
#include <vector>

class PrivacyConsent {
public:
    static constexpr const char* KEY_AGREE = "bAgree";

    enum class State { Unknown, Held, Open };

    // "bAgree" holds a value.
    static bool isAgreed();
    // The consent panel is asked for at start-up (remote switch at 1).
    static bool isAsked();
    // Asked and not yet agreed.
    static bool isPending() { return isAsked() && !isAgreed(); }

    static State state() { return s_state; }
    static bool mayCollect() { return s_state == State::Open; }

    static void decide();
    static void agree();
    // Runs `fn` when the hold opens (at once when it is open already).
    static void onOpen(std::function<void()> fn);

    // Tests: unknown again, no callbacks.
    static void reset();

private:
    static void open();
    static inline State s_state = State::Unknown;
    static inline std::vector<std::function<void()>> s_onOpen;
};
