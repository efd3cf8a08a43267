// The game-drawn native banner: a strip at the bottom of the screen that draws the data
// of a native ad (picture, title, description, source line) and reports a tap on it and
// its closing to the ad manager.
//
// The ad manager opens it (no context) when it asks for a banner ad, hides and empties
// it when the banner closes and shows it again for the next request; the panel ends
// only through its own close. It draws only data answering a banner request: native
// data of other ad points (an embedded ad's, for one) is left to their own views.
#pragma once
#include "ui/panels/native/NativeAdFill.h"

#include "framework/view/PanelBase.h"
#include "services/adv/AdvUserData.h"

#include <optional>
#include <string>

namespace wexa {
class Button;
class Component;
} // namespace wexa
struct NativeAdvLoadedData;

class PanelLocalBanner : public PanelBase {
public:
    static constexpr float RAISED_BY = 30;

    PanelLocalBanner();

    std::string advName;
    std::optional<AdvUserData> userData;
    float stayBannerY = 0;
    wexa::Button* buttonFull = nullptr;
    wexa::Component* comBanner = nullptr;
    wexa::Text* labelDefaultAdvDesc = nullptr;
    wexa::Text* advTitle = nullptr;
    wexa::Text* advDesc = nullptr;
    wexa::Text* advOrigin = nullptr;
    wexa::Loader* spriteDefaultAdvIcon = nullptr;
    wexa::Loader* advIcon = nullptr;
    wexa::Button* buttonPanel = nullptr;
    wexa::Button* btnClick = nullptr;
    wexa::Button* button_close = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://channel/PanelLocalBanner"; }
    void getExportNodeNames() override;
    void onWeight() override;
    void onLoaded() override;
    void close(bool bManualClose) override;

    void fillEmpty();
    void fillIcon(std::optional<SdkStruct::NativeData> nativeData);
    void loadFromData(std::optional<SdkStruct::NativeData> nativeData) { fillIcon(std::move(nativeData)); }
    void closePanelOnly();
    // The tiny-picture fallback, every frame.
    void update();

    void onMsgNativeAdvLoaded(const NativeAdvLoadedData& data);
    void onMsgAdvClickSuc(const AdvUserData& data);
    void onMsgCloseBanner();
    void on_click_buttonFull();
    void on_click_buttonPanel();
    void on_click_btnClick();
    void on_click_button_close();

    // The content shows an ad now.
    bool contentShown() const;

private:
    native_ad::Nodes nodes() const;
    void clickAd();
    Timer frame_;
};
