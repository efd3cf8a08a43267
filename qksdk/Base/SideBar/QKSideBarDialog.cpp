/*
 * Builds a hidden dialog out of toolkit views and lets it be refilled for later use. The
 * constructor derives the panel size from the background picture, and the other sizes and
 * positions from that panel, so the layout scales as a whole. Views hang from canvas to background
 * to panel, and each parent must exist before its children. Refill comes last in construction and
 * again for later calls; it sets the name and creates the reward views when first needed.
 */
#include "qksdk/Base/SideBar/QKSideBarDialog.h"

#include "platform/kestle/ui/TextMetrics.h"
#include "qksdk/Base/SideBar/QKSideBarPictures.h"
#include "qksdk/UI/QKUiManager.h"
#include "qksdk/UI/QKUiTool.h"

namespace QKSDK::Base::SideBar {

using UI::QKUiManager;

namespace {
int truncated(float v) { return static_cast<int>(v); }
} // namespace

// Counts characters, not bytes, so a multi-byte name is not cut inside a character. Six characters
// stay as they are; "ABCDEFGH" becomes "ABCDE...".
std::string QKSideBarDialog::ShortName(const std::string& gameName) {
    if (kestle::ui::utf8Length(gameName) <= NAME_MAX_CHARS) return gameName;
    return kestle::ui::utf8Prefix(gameName, NAME_MAX_CHARS - 1) + "...";
}

QKSideBarDialog::QKSideBarDialog(bool bReward, const std::string& gameName) : UI::QKUiFragment(NAME) {
    SetVisible(false);
    // Integer arithmetic: 1080 / 5 * 3 gives 648 in landscape.
    H_ = UI::QKUiTool::IsLandscape() ? QKUiManager::D_SHORT_EDGE_WIDTH / 5 * 3 : QKUiManager::D_SHORT_EDGE_WIDTH;
    auto bg = QKSideBarPictures::Load(QKSideBarPictures::DIALOG_BG);
    // The cast makes the division a float one, which keeps the picture's proportions: a picture
    // 405 wide and 540 high at H_ 1080 gives W_ 810.
    W_ = truncated(static_cast<float>(H_) / bg->height * bg->width);
    const float W = static_cast<float>(W_), H = static_cast<float>(H_);

    background = QKUiManager::CreateFullScreenPanel("backgound");
    background->setParent(canvasObject());
    if (auto* o = background->gameObject()) o->setName("backgound");
    background->setLocalPosition({0, 0, 0});
    background->setColor(QKUiManager::COMMON_THEME_COLOR_BACKGROUD_TRANSLUCENT_RGBA);

    panel = QKUiManager::CreatePanel(W, H);
    panel->setSprite(bg);
    panel->setParent(*background);
    panel->setLocalPosition({0, 0, 0});

    // Offsets count from the panel's middle, with y upwards. For a panel of 810 by 1080 the icon
    // is 81 square at (-178.2, -108), and the name below it is 22 high (81 * 0.275, cut) at y
    // -178.2.
    const int s = truncated(W * 0.1f);
    gameIcon = addPicture("gameIcon", QKSideBarPictures::Load(QKSideBarPictures::GAME_ICON), s, s, -0.22f * W, -0.1f * H);

    const int t = truncated(static_cast<float>(s) * 0.275f);
    gameNameText = std::make_shared<UI::View::QKTextView>();
    if (auto* o = gameNameText->gameObject()) o->setName("gameName");
    gameNameText->setParent(*panel);
    gameNameText->setSizeDelta({static_cast<float>(2 * s), static_cast<float>(t)});
    gameNameText->setLocalPosition({-0.22f * W, -0.165f * H, 0});
    gameNameText->setFontSize(t);
    gameNameText->setContentColor(kestle::Color::black());

    const int b = W_ / 2;
    auto enterPicture = QKSideBarPictures::Load(QKSideBarPictures::ENTER_BUTTON);
    const int bh = truncated(static_cast<float>(b) / enterPicture->width * enterPicture->height);
    // The y offset is half the panel plus one button height, which puts the button under the
    // picture: bh 100 and H_ 1080 give -640.
    enterButton = addPicture("enterButton", enterPicture, b, bh, 0, -static_cast<float>(bh + H_ / 2));
    // Shares the listener's holder instead of copying the listener, so one set or replaced after
    // construction is the one that runs.
    enterButton->setClickListener([listener = enterListener_] {
        if (*listener) (*listener)();
    });

    const int c = W_ / 10;
    closeButton = addPicture("closeButton", QKSideBarPictures::Load(QKSideBarPictures::CLOSE), c, c,
                             static_cast<float>(b), static_cast<float>(H_ / 2));
    // Holds the canvas handle and not `this`; get() is checked because the canvas may have been
    // destroyed. The manager is told after the canvas is switched off.
    closeButton->setClickListener([canvas = canvasObject_] {
        if (auto* o = canvas.get()) o->setActive(false);
        QKUiManager::OnObjectStatusChange();
    });

    Refill(bReward, gameName);
}

void QKSideBarDialog::Refill(bool bReward, const std::string& gameName) {
    bReward_ = bReward;
    gameNameText->setContent(ShortName(gameName));
    // Built before the setActive calls, so new views get their state in the same pass. Later
    // refills only show or hide them, and no second pair is made.
    if (bReward && !stepPicture) buildRewardViews();
    if (stepPicture) stepPicture->setActive(bReward);
    if (rewardIcon) rewardIcon->setActive(bReward);
}

void QKSideBarDialog::buildRewardViews() {
    const float W = static_cast<float>(W_), H = static_cast<float>(H_);
    auto step = QKSideBarPictures::Load(QKSideBarPictures::STEP);
    // The height is fixed first and the width follows from the picture's proportions; an H of 1080
    // gives 70 (70.2, cut).
    const int h = truncated(H * 0.065f);
    stepPicture = addPicture("stepPicture", step, truncated(static_cast<float>(h) / step->height * step->width), h,
                             -0.46f * static_cast<float>(W_ / 2), -0.5f * H / 2);
    const int r = truncated(W * 0.2f);
    rewardIcon = addPicture("rewardIcon", QKSideBarPictures::Load(QKSideBarPictures::REWARD_ICON), r, r, 0, -0.75f * H / 2);
}

std::shared_ptr<UI::View::QKSprite> QKSideBarDialog::addPicture(const std::string& name, std::shared_ptr<kestle::ui::Sprite> picture,
                                                                int width, int height, float x, float y) {
    auto v = QKUiManager::CreateSprite(static_cast<float>(width), static_cast<float>(height), std::move(picture));
    if (auto* o = v->gameObject()) o->setName(name);
    v->setParent(*panel);
    v->setLocalPosition({x, y, 0});
    return v;
}

} // namespace QKSDK::Base::SideBar
