// The game-drawn native interstitial: a popup that draws the data of a native ad of an
// "interstitial" ad point (context: the NativeAdvLoadedData of the answer) and reports
// a tap on it and its closing to the ad manager. Opened as a singleton by the ad
// manager; new data for its own ad point replaces the shown ad.
//
// Where a tap counts depends on native_insert_mode (ADV_CLICK_TYPE): the always-present
// click area btnClick, plus the small panel button (PANEL, CONTENT) or the full-screen
// button (SCREEN).
#pragma once
#include "ui/panels/native/NativeAdFill.h"

#include "framework/view/PanelBase.h"
#include "services/adv/AdvUserData.h"

#include <optional>
#include <string>

namespace wexa {
class Button;
}
struct NativeAdvLoadedData;

struct ADV_CLICK_TYPE {
    static constexpr int DEFAULT = 0;
    static constexpr int BUTTON = 1;
    static constexpr int PANEL = 2;
    static constexpr int SCREEN = 3;
    static constexpr int CONTENT = 4;
};

enum class PanelState { None = 0, Fill = 1, Empty = 2 };

class PanelLocalInterstitial : public PanelBase {
public:
    PanelLocalInterstitial();

    std::string advName;
    std::optional<AdvUserData> userData;
    PanelState state = PanelState::None;
    bool bInited = false;
    wexa::Loader* spriteDefaultAdvIcon = nullptr;
    wexa::Loader* advIcon = nullptr;
    wexa::Text* labelDefaultAdvDesc = nullptr;
    wexa::Text* advTitle = nullptr;
    wexa::Text* advDesc = nullptr;
    wexa::Text* advOrigin = nullptr;
    wexa::Button* buttonFull = nullptr;
    wexa::Button* buttonPanel = nullptr;
    wexa::Button* buttonPanelSmall = nullptr;
    wexa::Button* button_close = nullptr;
    wexa::Button* btnClick = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://channel/PanelLocalInterstitial"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void close(bool bManualClose) override;

    void initClickType();
    void fillIcon(std::optional<SdkStruct::NativeData> nativeData);
    void fillEmpty();
    void loadFromData(std::optional<SdkStruct::NativeData> nativeData);
    bool canFillUi() const { return !isDisposed() && bInited; }

    void onMsgNativeAdvLoaded(const NativeAdvLoadedData& data);
    void onMsgAdvClickSuc(const AdvUserData& data);
    void on_click_buttonFull();
    void on_click_buttonPanel();
    void on_click_buttonPanelSmall();
    void on_click_btnClick();
    void on_click_button_close();

private:
    native_ad::Nodes nodes() const;
    void clickAd();
    Timer tinyPictureWatch_;
};
