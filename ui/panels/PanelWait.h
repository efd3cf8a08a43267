// The wait panel: covers the change to the main scene and the director's other waits
// (Director::showWait). Its image fades in over 0.3 s; the opener's callback runs 0.3 s
// after the content is ready, so a scene change behind it starts while it fades in.
// With a scene-open number as context it closes itself once that scene change has
// ended ("RES_LOAD_END" with the same number) and the fade-in is over, fading out first
// (0.3 s). Without a context it stays until Director::hideWait closes it. When its scene
// change fails ("RES_LOAD_FAIL" with its number) it says so in a toast and closes, so no
// cover stays up without a word.
#pragma once
#include "framework/view/PanelBase.h"
#include "platform/wexa/Image.h"

#include <any>

class PanelWait : public PanelBase {
public:
    static constexpr float FADE_TIME = 0.3f;
    static constexpr const char* LOAD_FAILED_TEXT = "加载失败";

    PanelWait();

    bool bSceneLoadEnded = false;
    bool bAnimPlayEnd = false;
    wexa::Graph* graphLoading = nullptr;
    wexa::Image* imageLoading = nullptr;

    std::string PANEL_NAME() override { return "loading"; }
    std::string getSourceName() override { return "ui://load/PanelWait"; }
    void getExportNodeNames() override;
    void CustomDely(EmptyCallback callback) override;
    void onLoaded() override;

    void playInAnimation(EmptyCallback callback);
    void onMsgLoadEnd(const std::any& e);
    void onMsgLoadFail(const std::any& e);
    bool tryCloseLoadingPanel();

private:
    bool closing_ = false;
};
