// The main game panel's frame: the node binding over the authored package and broken
// copies of it, opening (preloads, base stage, messages, first state), the base stage
// retries, and disposal.
#include "tests/ui/hud/HudFixture.h"

#include "ui/hud/NodeIndex.h"
#include "ui/panels/PanelDialog.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Text.h"
#include "progress/mItem.h"
#include "gameplay/stage/stageBase.h"

#include <fstream>
#include <sstream>

namespace hud_test {
namespace {

using kestle::Json;

// Each call reads the authored package from disk again, so a test may change the returned document
// freely without touching the next case. Binary mode hands the bytes to the parser unchanged.
Json pgameDocument() {
    std::ifstream in(kestle::Application::assetsPath() + "/Game/wexa/pgame/pgame_wex.bytes", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return Json::parse(s.str());
}

// Returns a reference into the caller's document, so edits made through it are what bindCopy later
// dumps. When no item has the name, the failure is recorded without stopping the test, and a
// shared static value gives the reference something to point at.
Json& itemNamed(Json& doc, const std::string& name) {
    for (auto& item : doc["items"])
        if (item["name"] == name) return item;
    ADD_FAILURE() << "no item " << name;
    static Json none;
    return none;
}

// Builds "ui://pgame/PanelGame" from a (changed) copy of the package and binds it.
std::vector<std::string> bindCopy(const Json& doc) {
    // The copy uses the same package name as the authored one, so the registered package is
    // removed first; the object created below must come from the copy.
    wexa::Package::removePackage("pgame");
    EXPECT_TRUE(wexa::Package::addPackageFromText(doc.dump(), "Assets/Game/wexa/pgame/pgame_"));
    auto root = std::dynamic_pointer_cast<wexa::Component>(wexa::Package::createObjectFromURL("ui://pgame/PanelGame"));
    EXPECT_TRUE(root);
    // An ASSERT macro cannot be used in a function that returns a value, so a missing root ends
    // the helper early and is reported as an error entry instead of being dereferenced.
    if (!root) return {"no root"};
    auto p = std::make_shared<PanelGame>();
    return PanelGame::bindNodes(*p, *root);
}

TEST_F(HudTest, AuthoredPackageBindsEveryNodeWithItsKind) {
    Json doc = pgameDocument();
    const std::vector<std::string> errors = bindCopy(doc);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(HudTest, BrokenPackageCopiesNameTheMissingOrWrongNode) {
    // "remove" deletes the node and any other value of what replaces it with a plain text node of
    // the same name. The expected text must match the binding's message exactly.
    struct Case {
        const char* what;
        const char* node;
        const char* expected;
    };
    const Case cases[] = {
        {"remove", "cc_labelAttemptCount", "node \"cc_labelAttemptCount\" is missing"},
        {"text", "CC_buttonSkin", "node \"CC_buttonSkin\" is not a button"},
        {"text", "cc_comRankTip", "node \"cc_comRankTip\" is not a component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // A new document for each case keeps the copies down to one defect each, which the count
        // of errors at the end relies on.
        Json doc = pgameDocument();
        Json& children = itemNamed(doc, "PanelGame")["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]["name"] != c.node) continue;
            // Wrapping the C string in std::string makes this compare characters rather than
            // pointers.
            if (std::string(c.what) == "remove") children.erase(i);
            else children[i] = {{"kind", "text"}, {"name", c.node}, {"text", "x"}};
            // Only the first child with the name is edited. Leaving at once also matters after
            // erase, which has moved the later children down by one index.
            break;
        }
        const std::vector<std::string> errors = bindCopy(doc);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], c.expected);
        // One broken node must give one message: the nodes that are still intact may not be
        // reported along with it.
        EXPECT_EQ(errors.size(), 1u) << errors.back();
    }
}

TEST_F(HudTest, NodeIndexKeepsTheFirstNodeInDepthFirstOrder) {
    // root: a { dup(deep) }, dup(shallow): the deep one comes first depth-first.
    auto root = std::make_shared<wexa::Component>();
    auto a = std::make_shared<wexa::Component>();
    a->setName("a");
    auto deep = std::make_shared<wexa::Text>();
    deep->setName("dup");
    a->addChild(deep);
    auto shallow = std::make_shared<wexa::Text>();
    shallow->setName("dup");
    root->addChild(a);
    root->addChild(shallow);
    const NodeIndex index(*root);
    // A breadth-first walk, or an index in which later nodes replace earlier ones, would return
    // the shallow node here.
    EXPECT_EQ(index.find("dup"), deep.get());
    EXPECT_EQ(index.find("a"), a.get());
    EXPECT_EQ(index.find("none"), nullptr);
}

TEST_F(HudTest, OpensWithItsBaseStageRegistrationsAndStartPage) {
    mgrGame::usingModeId = 0;
    auto p = openGame();
    ASSERT_TRUE(p->isBound());
    EXPECT_FALSE(p->bShowMask);
    EXPECT_FALSE(p->ctx);
    ASSERT_TRUE(p->stageObject);
    EXPECT_TRUE(p->stageObject->getComponent<stageBase>());
    EXPECT_TRUE(wexa::Package::getByName("skin"));
    EXPECT_FALSE(p->LRT_comDiamond->visible()); // b_use_diamond 0
    EXPECT_TRUE(p->comModeBtns->visible());
    EXPECT_FALSE(p->buttonStartGame->visible());
    EXPECT_FALSE(p->buttonLeftModeChange->visible());
    EXPECT_FALSE(p->comUpgrade->visible());
    EXPECT_EQ(p->modeToModeInfoDict.size(), 32u);
    // The keys are compared as a vector, so this fixes the order of the top row as well as its
    // four modes.
    EXPECT_EQ(p->modeToTopModeInfoDict.keys(), (std::vector<std::string>{"13", "14", "0", "26"}));
    // The lock item of a mode is 500 plus its number, so mode 13 has "513". The start page tests
    // lock and unlock modes through these items.
    EXPECT_EQ(p->modeToModeInfoDict.find("13")->itemId, "513");
    EXPECT_EQ(p->modeToModeInfoDict.find("13")->advName, "unlock_game_mode13");
    EXPECT_TRUE(p->modeToModeInfoDict.find("13")->unlockedFunc);
    EXPECT_FALSE(p->modeToModeInfoDict.find("14")->unlockedFunc);
    // The upgrade buttons carry their ScaleButton.
    ASSERT_TRUE(p->buttonLvupSpeed);
    EXPECT_TRUE(p->buttonLvupSpeed->guiNode);
    // The five attention tweens and the two loops run.
    EXPECT_TRUE(p->seqLoopBtnSkin && p->seqLoopBtnAdStartStronger);
    // Five tweens and two loops make seven. The lower bound leaves room for other timers that run
    // while the panel is open.
    EXPECT_GE(p->runningLoopCount(), 7);
}

TEST_F(HudTest, ContextOfAnotherTypeIsNotKept) {
    struct Other {
        int x = 1;
    };
    // The first round passes an unrelated type and must leave ctx empty; the second passes the
    // real context and must keep its stage id 7.
    for (int withGameContext = 0; withGameContext < 2; ++withGameContext) {
        auto p = std::make_shared<PanelGame>();
        if (withGameContext) p->context = PanelGameContext{7};
        else p->context = Other{};
        p->onPrepareData();
        EXPECT_EQ(static_cast<bool>(p->ctx), withGameContext == 1);
        if (withGameContext) {
            EXPECT_EQ(p->ctx->stageId, 7);
        }
        // onPrepareData is called here without the rest of the opening, so the test hides the wait
        // itself before the next round.
        Director::hideWait(PanelGame::WAIT_ROUTER);
    }
}

TEST_F(HudTest, MalformedPayloadsAreIgnoredAndOtherListenersStillHearTheMessage) {
    mgrGame::usingModeId = 0;
    openGame();
    // Subscribed once the panel is open; its entries show that a payload the panel rejects does
    // not end the dispatch for the others.
    progress_test::MessageLog after({"REFRESH_EATED_OBJECT_PROGRESS", "REFRESH_EATED_OBJECT_PROGRESS_COUNT"});
    QKEventDispatcher::DispatchEventImm("REFRESH_EATED_OBJECT_PROGRESS", std::string("half"));
    QKEventDispatcher::DispatchEventImm("REFRESH_EATED_OBJECT_PROGRESS_COUNT", 3); // an int, not a float
    // The right type but far beyond the range of an int, where the conversion would be undefined.
    // The type check alone does not stop this one.
    QKEventDispatcher::DispatchEventImm("REFRESH_EATED_OBJECT_PROGRESS_COUNT", 1.0e30f);
    EXPECT_EQ(after.names.size(), 3u);
    EXPECT_TRUE(log().contains("REFRESH_EATED_OBJECT_PROGRESS without a float ratio"));
    EXPECT_TRUE(log().contains("REFRESH_EATED_OBJECT_PROGRESS_COUNT without a float count in range"));
}

TEST_F(HudTest, BaseStageThatNeverLoadsIsRetriedWithGrowingWaitsThenReported) {
    // No bundle manager: the base stage cannot be had.
    AssetBundleManager::reset();
    mgrGame::usingModeId = 0;
    panel = Director::openPanel<PanelGame>();
    // The limit of 120 frames turns a panel that never loads into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 120 && !panel->isLoaded(); ++i) frame();
    ASSERT_TRUE(panel->isLoaded());
    // The panel counts as loaded although its stage is missing: the first attempt belongs to the
    // opening, and the retries follow while the panel is up.
    EXPECT_EQ(panel->baseStageAttempts(), 1);
    // Waits of 0.5, 1, 2, 4 and 8 s between the six attempts (plus the queue steps).
    seconds(2.0f);
    EXPECT_EQ(panel->baseStageAttempts(), 3);
    // The five waits add up to 15.5 s and 17 s have now passed, which leaves 1.5 s for the queue
    // steps.
    seconds(15.0f);
    EXPECT_EQ(panel->baseStageAttempts(), PanelGame::BASE_STAGE_MAX_ATTEMPTS);
    EXPECT_TRUE(log().contains("could not be loaded after 6 attempts"));
    seconds(1.0f);
    auto dialog = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(dialog);
    // Another doubling would make the next wait 16 s, so 20 s is long enough for an unwanted
    // seventh attempt to show.
    seconds(20.0f);
    EXPECT_EQ(panel->baseStageAttempts(), PanelGame::BASE_STAGE_MAX_ATTEMPTS); // no more tries by itself
    EXPECT_FALSE(panel->stageObject);

    // The dialog's yes starts a new round of attempts.
    for (int i = 0; i < 60 && !dialog->isLoaded(); ++i) frame();
    dialog->on_click_button_yes();
    // The count starts again at 1 rather than going on to 7, and the new first attempt is made
    // within the click.
    EXPECT_EQ(panel->baseStageAttempts(), 1);
}

TEST_F(HudTest, ChestButtonsShowForAReadyChestOrARunningOpenTime) {
    setActive({"chest_get_item"});
    mItem::Inst->setItem("803", 0);
    mItem::Inst->setItem("804", 2); // more than one ready chest still shows the button
    // The diamond chest is given no item here, so the running open time alone has to show its
    // button.
    mgrGame::currSaveInfo.chest3OpenTime = 100;
    mgrGame::usingModeId = 0;
    auto p = openGame();
    EXPECT_FALSE(p->buttonSilverChest->visible());
    EXPECT_TRUE(p->buttonGoldChest->visible());
    EXPECT_TRUE(p->buttonDiamondChest->visible());
    // Item "804" still stands at 2, so the gold button must hide because its point is no longer
    // active.
    setActive({});
    p->updateButtonState();
    EXPECT_FALSE(p->buttonGoldChest->visible());
}

TEST_F(HudTest, MainGameOpensTheSignInAtLoadFromTheThirdPlay) {
    // Two and three plays lie on either side of the limit, since PanelSign needs more than two.
    for (int played : {2, 3}) {
        SCOPED_TRACE(played);
        mgrGame::usingModeId = 26;
        mgrGame::currSaveInfo.playedMainGameCount = played;
        opened.clear();
        openGame();
        EXPECT_EQ(opened, played > 2 ? std::vector<std::string>{"PanelSign"} : std::vector<std::string>{});
        panel->Dispose();
        panel.reset();
    }
}

TEST_F(HudTest, DisposeStopsEveryLoopTimerAndRegistrationAndDropsTheStage) {
    mgrGame::usingModeId = 26;
    // One play is too few for PanelSign, so no sign-in popup joins this test.
    mgrGame::currSaveInfo.playedMainGameCount = 1;
    auto p = openGame();
    ASSERT_TRUE(p->stageObject);
    kestle::GameObject* stage = p->stageObject.get();
    // The handle turns false once the object itself is destroyed. An empty stageObject would only
    // show that the panel let go of it.
    kestle::Handle<kestle::GameObject> stageHandle(stage);
    p->on_click_buttonResetStage(); // starts the 0.2 s reset timer
    p->seqLoopBtnSilver = tween::sequence();
    p->seqLoopBtnSilver->appendInterval(1.0f)->setLoops(-1);
    // The seven loops from the opening, the reset timer and the endless sequence make nine.
    EXPECT_GE(p->runningLoopCount(), 9);
    // Stands for a drag still under way. The flag is static, so it would outlive the panel if
    // Dispose did not clear it.
    JoyStick::activeDir = true;

    p->Dispose();
    EXPECT_EQ(p->runningLoopCount(), 0);
    EXPECT_FALSE(p->stageObject);
    EXPECT_FALSE(stageHandle);
    EXPECT_FALSE(JoyStick::activeDir);
    // Nothing of the panel runs afterwards.
    progress_test::MessageLog msgs({"MSG_BACK_TO_START_PAGE", "MSG_COMPLETE_MOVE_TO_NEXT"});
    QKEventDispatcher::DispatchEventImm("MSG_SHOW_CONTINUE_UI");
    QKEventDispatcher::DispatchEventImm("MSG_JOY_STICKER_BEGIN");
    // Much longer than the 0.2 s reset timer, which would have posted both logged messages had it
    // survived Dispose.
    seconds(4.0f);
    EXPECT_TRUE(msgs.names.empty());
    panel.reset();
}

} // namespace
} // namespace hud_test
