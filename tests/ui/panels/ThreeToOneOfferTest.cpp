// When the main game panel opens the three-in-one offer: its first touch of a stage in
// each boss-style mode, with the ad point available or not and the strong-start video
// taken or not, opening the real panel through the opener start-up registers.
#include "tests/ui/hud/HudFixture.h"

#include "ui/panels/PanelThreeToOne.h"

namespace hud_test {
namespace {

class ThreeToOneOffer : public HudTest {};

TEST_F(ThreeToOneOffer, OpensAtTheStartOfPlayByModeAdPointAndStrongStart) {
    mgrGame::usingModeId = 0;
    openGame();
    PanelThreeToOne::registerOpener();
    for (int mode : {14, 20, 22, 24, 26, 28})
        for (bool adAvailable : {true, false})
            for (bool strongStartTaken : {false, true}) {
                const bool expected = adAvailable && (mode == 14 || mode == 20 || mode == 24 ||
                                                      ((mode == 26 || mode == 28) && !strongStartTaken));
                SCOPED_TRACE("mode " + std::to_string(mode) + (adAvailable ? " ad available" : " no ad") +
                             (strongStartTaken ? " strong start taken" : ""));
                std::set<std::string> points;
                if (adAvailable) points.insert(PanelThreeToOne::ADV_NAME);
                setActive(points);
                panel->bTriggerAdStartStronger = strongStartTaken;
                mgrGame::usingModeId = mode;
                panel->graphContinue->setVisible(false);
                panel->buttonStartGame->setVisible(true);
                QKEventDispatcher::DispatchEventImm("MSG_JOY_STICKER_BEGIN");
                auto offer = Director::findPanel<PanelThreeToOne>();
                EXPECT_EQ(offer != nullptr, expected);
                if (offer) offer->close(true);
            }
}

} // namespace
} // namespace hud_test
