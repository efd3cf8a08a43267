// Stage props without physics: the bridge's 15-piece beat and its refusal of another
// count, and the looping "full" animation that starts once.
#include "gameplay/props/BrigeScript.h"
#include "gameplay/props/FullScript.h"

#include "platform/kestle/GameObject.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using hole::test::EngineTest;
using kestle::GameObject;

BrigeScript* makeBridge(int pieces) {
    auto* root = GameObject::create("brige");
    std::vector<kestle::Handle<GameObject>> list;
    for (int i = 0; i < pieces; ++i) {
        auto* p = GameObject::create("piece" + std::to_string(i), root);
        p->transform().setLocalPosition({float(i), 0.5f, 2});
        list.emplace_back(p);
    }
    // Fields are set before the component wakes, as a template does.
    auto c = std::make_shared<BrigeScript>();
    c->brigeObjects = list;
    return static_cast<BrigeScript*>(root->addComponent(c));
}

TEST_F(EngineTest, BridgePiecesShowOnTheirBeat) {
    auto* b = makeBridge(15);
    for (auto& h : b->brigeObjects) {
        EXPECT_FALSE(h->activeSelf());
        EXPECT_EQ(h->transform().localPosition(), glm::vec3(h->transform().localPosition().x, -0.008f, 2));
    }
    b->showBrige();
    // Piece i shows after n(i) / 30 s: at 60 frames a second, after 2 n(i) frames.
    int frame = 0;
    for (int target = 1; target <= 2 * 31 + 2; ++target) {
        while (frame < target) {
            step();
            ++frame;
        }
        for (int i = 0; i < 15; ++i) {
            const int due = 2 * BrigeScript::kShowFrames[size_t(i)];
            const bool shown = b->brigeObjects[size_t(i)]->activeSelf();
            if (frame < due) {
                EXPECT_FALSE(shown) << "piece " << i << " at frame " << frame;
            }
            if (frame > due) {
                EXPECT_TRUE(shown) << "piece " << i << " at frame " << frame;
            }
        }
    }
    runFrames(10); // the last piece's 0.1 s rise
    for (auto& h : b->brigeObjects) EXPECT_NEAR(h->transform().localPosition().y, -0.0009f, 1e-6f);
    EXPECT_FALSE(log().contains(BrigeScript::kCountError));
}

class BridgeWrongCount : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(BridgeWrongCount, IsNeverShownAndLogsEachTime) {
    auto* b = makeBridge(GetParam());
    b->showBrige();
    runFrames(120);
    b->showBrige();
    runFrames(5);
    for (auto& h : b->brigeObjects) EXPECT_FALSE(h->activeSelf());
    int errors = 0;
    for (const auto& line : log().lines())
        if (line.text == BrigeScript::kCountError && line.level == kestle::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 2);
}

INSTANTIATE_TEST_SUITE_P(Counts, BridgeWrongCount, ::testing::Values(0, 14, 16));

TEST_F(EngineTest, FullAnimationSwingsBothPartsAndStartsOnce) {
    auto* root = GameObject::create("full");
    auto* u = GameObject::create("u", root);
    auto* p = GameObject::create("p", root);
    u->transform().setLocalPosition({0, 1, 0});
    p->transform().setLocalPosition({0, 2, 0});
    auto c = std::make_shared<FullScript>();
    c->uObj = kestle::Handle<GameObject>(u);
    c->pObj = kestle::Handle<GameObject>(p);
    auto* full = static_cast<FullScript*>(root->addComponent(c));
    runFrames(3); // the 0.1 s start delay has not passed
    EXPECT_FALSE(full->uObjSeq);
    runFrames(4 + 30); // started, then 0.5 s: the first leg is done
    ASSERT_TRUE(full->uObjSeq);
    EXPECT_NEAR(u->transform().localPosition().y, 1.2f, 0.02f);
    EXPECT_NEAR(p->transform().localPosition().y, 1.6f, 0.04f);
    auto first = full->uObjSeq;
    root->setActive(false);
    root->setActive(true);
    runFrames(12);
    EXPECT_EQ(full->uObjSeq, first);
}

} // namespace
