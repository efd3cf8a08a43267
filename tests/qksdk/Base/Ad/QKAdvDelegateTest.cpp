// Delegate walks: a four-level chain (slot, scheme, template, ad object) with every
// observer recorded, driven by event sequences at the leaf.
#include "qksdk/Base/Ad/QKAdvAD.h"
#include "qksdk/Base/Ad/QKAdvDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using QKSDK::Base::Ad::QKAdvDelegate;
using QKSDK::Base::Ad::QKAdvItem;
using RT = QKSDK::Base::Ad::QKAdvEnum::RewardType;

// Builds four linked delegates and checks how reports made at the leaf climb to the root.
// Observers append their level's name to one list, so a single comparison covers order, repeats
// and gaps. Shows, clicks, closes and rewards start at the leaf, while a user's close starts at
// the root, walks down and comes back up as a close report. The parameterised walks play event
// lists under different reward types; two further tests cover failures and the rebinding of a
// child.
struct Chain {
    std::vector<std::string> seen;
    std::vector<QKAdvDelegate::Ptr> levels; // root first, leaf last
    QKAdvDelegate::Ptr leaf;

    explicit Chain(RT rewardType) {
        auto item = std::make_shared<QKAdvItem>("slot", nlohmann::ordered_json::object());
        const char* names[] = {"root", "scheme", "template", "leaf"};
        for (const char* n : names) {
            std::string name = n;
            auto d = std::make_shared<QKAdvDelegate>(item, nullptr, nullptr, nullptr);
            // The observers hold this, so a Chain must stay where it was built: those of a copy
            // would still write to the first one's list. The name is captured by value because it
            // ends with the loop pass.
            d->onShow = [this, name] { seen.push_back(name + ".show"); };
            d->onClick = [this, name] { seen.push_back(name + ".click"); };
            d->onClose = [this, name](bool user) { seen.push_back(name + ".close" + (user ? "(user)" : "")); };
            d->onReward = [this, name](int c) { seen.push_back(name + ".reward" + std::to_string(c)); };
            // The root is made first and has nothing above it; each later delegate is bound to the
            // one made just before.
            if (!levels.empty()) d->bindSupDele(levels.back());
            levels.push_back(d);
        }
        leaf = levels.back();
        // The leaf's own close action, as an ad object's: report the close.
        leaf->closeCallback = [](const QKAdvDelegate::Ptr& d) { d->setIsClosed(true, 1); };
        // Only the leaf gets the reward type under test. It decides when the reward is due, and
        // the levels above pass it on.
        leaf->rewardType = rewardType;
    }
};

// close3 carries a count of 3, unlike the 1 in the leaf's own close action, so the reward text
// tells which close paid. A skip has no observer and shows only through a reward that does not
// come.
enum class Ev { show, click, skip, close3, userClose };

struct WalkCase {
    const char* name;
    RT rewardType;
    std::vector<Ev> events;
    std::vector<std::string> seen;
};

class DelegateWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DelegateWalk, ObserversRunInOrderAndTheRewardComesOnce) {
    const auto& c = GetParam();
    Chain chain(c.rewardType);
    for (Ev e : c.events) {
        switch (e) {
        case Ev::show: chain.leaf->setIsShowed(); break;
        case Ev::click: chain.leaf->setIsClicked(); break;
        case Ev::skip: chain.leaf->setIsSkiped(); break;
        case Ev::close3: chain.leaf->setIsClosed(true, 3); break;
        // The one event that enters at the root. It reaches the leaf's closeCallback, whose report
        // then climbs with the user flag.
        case Ev::userClose: chain.levels.front()->close(true); break;
        }
    }
    EXPECT_EQ(chain.seen, c.seen);
}

const std::vector<std::string> kShows = {"leaf.show", "template.show", "scheme.show", "root.show"};
// Takes the first list by value, so the shared constants stay unchanged when lists are joined.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const std::vector<std::string> kRewards1 = {"leaf.reward1", "template.reward1", "scheme.reward1", "root.reward1"};
// The count comes from the event that pays: close3 gives 3 under CloseNotSkip, while a show or a
// click gives 1.
const std::vector<std::string> kRewards3 = {"leaf.reward3", "template.reward3", "scheme.reward3", "root.reward3"};
const std::vector<std::string> kCloses = {"leaf.close", "template.close", "scheme.close", "root.close"};
const std::vector<std::string> kUserCloses = {"leaf.close(user)", "template.close(user)", "scheme.close(user)",
                                              "root.close(user)"};
const std::vector<std::string> kClicks = {"leaf.click", "template.click", "scheme.click", "root.click"};

// In the first case the first show gives four shows and four rewards of 1; the second show adds
// nothing, and the count of 3 in the close is ignored because the reward has been given.
// CloseNotSkip pays even without a show, as the double close proves. The last argument turns each
// name into a test name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Walks, DelegateWalk,
    ::testing::Values(
        WalkCase{"ShowRewardsOnShow", RT::show, {Ev::show, Ev::show, Ev::close3}, plus(plus(kShows, kRewards1), kCloses)},
        WalkCase{"CloseNotSkipRewardsBeforeTheRootCloses",
                 RT::CloseNotSkip,
                 {Ev::show, Ev::close3},
                 plus(plus(kShows, {"leaf.reward3", "template.reward3", "scheme.reward3", "root.reward3"}), kCloses)},
        WalkCase{"CloseNotSkipAfterASkipGivesNothing", RT::CloseNotSkip, {Ev::show, Ev::skip, Ev::close3},
                 plus(kShows, kCloses)},
        WalkCase{"CloseTwiceRunsTheObserversOnce", RT::CloseNotSkip, {Ev::close3, Ev::close3},
                 plus(kRewards3, kCloses)},
        WalkCase{"ClickRewardsOnTheFirstClickOnly", RT::click, {Ev::show, Ev::click, Ev::click},
                 plus(plus(kShows, kClicks), kRewards1)},
        // The game's close during a video walks down as the user's close; the object's
        // close report then reaches every level with the flag. (The ad object marks the
        // leaf skipped first, see QKAdvObjectBase::closeAD, so the manager sees no reward.)
        WalkCase{"UserCloseReachesEveryLevel", RT::show, {Ev::userClose}, kUserCloses}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelegateFailure, StopsAtTheFirstErrorObserverWithTheGatheredErrors) {
    Chain chain(RT::show);
    std::vector<std::string> templateErrs, rootErrs;
    // Levels count from the root, so index 2 is the template and index 1 the scheme. Despite its
    // name, templateErrs gathers what the scheme's observer receives.
    chain.levels[2]->onError = nullptr; // template: no observer, hands up
    chain.levels[1]->onError = [&](const std::vector<QKSDK::Tools::QKError>& errs) {
        for (const auto& e : errs) templateErrs.push_back(*e.errMsg());
    };
    chain.levels[0]->onError = [&](const std::vector<QKSDK::Tools::QKError>&) { rootErrs.push_back("root"); };
    // Added before the template's error, yet it arrives after it: each level puts its own errors
    // ahead of those from below.
    chain.leaf->addError(QKSDK::Tools::QKError(0, "no fill", "obj"));
    chain.levels[2]->addError(QKSDK::Tools::QKError(0, "template gave up", "t"));
    // Climbs from the leaf past the template, which has no observer, and ends at the scheme. The
    // root is not told.
    chain.leaf->setIsFail();
    EXPECT_EQ(templateErrs, (std::vector<std::string>{"template gave up", "no fill"}));
    EXPECT_TRUE(rootErrs.empty()); // the scheme's observer decides what happens next
    chain.leaf->setIsFail();        // a second report changes nothing
    EXPECT_EQ(templateErrs.size(), 2u);
}

TEST(DelegateRebinding, AFailedChildNoLongerReachesTheChain) {
    Chain chain(RT::show);
    auto item = chain.leaf->advItem;
    auto next = std::make_shared<QKAdvDelegate>(item, nullptr, nullptr, nullptr);
    // A delegate has one bound child at a time. Binding the new one cuts the old leaf's link
    // upwards, so a late report from a failed ad cannot reach the slot.
    next->bindSupDele(chain.levels[2]);
    EXPECT_EQ(chain.leaf->supDele(), nullptr);
    chain.leaf->setIsShowed();
    // The cut-off leaf still runs its own observers, including the reward on show; just the three
    // levels above stay silent.
    EXPECT_EQ(chain.seen, (std::vector<std::string>{"leaf.show", "leaf.reward1"}));
}

} // namespace
