/*
 * Gates work on one static state and a queue of waiting callbacks. decide and agree both end in
 * the private open, the only place that sets the state to Open and drains the queue.
 */
#include "ui/panels/PrivacyConsent.h"

#include "framework/config/cop_db.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Log.h"

#include <exception>
#include <string>

bool PrivacyConsent::isAgreed() {
    auto v = FileRecord::getData(KEY_AGREE);
    return v && !v->empty();
}

bool PrivacyConsent::isAsked() { return db::cop_db::b_auto_alert_advanced_setting == 1; }

void PrivacyConsent::decide() {
    // Once open, a later decide() cannot hold work back again; only reset() leaves this state.
    if (s_state == State::Open) return;
    if (isPending()) {
        if (s_state != State::Held) kestle::Log::info("PrivacyConsent: statistics uploads and ads wait for consent");
        s_state = State::Held;
        return;
    }
    open();
}

void PrivacyConsent::agree() {
    FileRecord::setData(KEY_AGREE, "1");
    open();
}

void PrivacyConsent::onOpen(std::function<void()> fn) {
    if (!fn) return;
    if (s_state == State::Open) {
        fn();
        return;
    }
    s_onOpen.push_back(std::move(fn));
}

void PrivacyConsent::open() {
    // Set before the callbacks run, so one that calls onOpen again is served at once instead of
    // being queued.
    s_state = State::Open;
    std::vector<std::function<void()>> calls;
    // The swap empties the shared queue first, so the loop walks a list that no callback can
    // change.
    calls.swap(s_onOpen);
    for (auto& c : calls) {
        try {
            c();
        } catch (const std::exception& e) {
            kestle::Log::error(std::string("PrivacyConsent: a held task failed: ") + e.what());
        }
    }
}

void PrivacyConsent::reset() {
    s_state = State::Unknown;
    s_onOpen.clear();
}
