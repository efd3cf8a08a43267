// DebugMain: the developer panel, a list of one-tap actions over the game's state and
// the times the app's resources and project were built. Each tap closes the panel and
// then runs its action: the frame-rate display, the settings panel, deleting the save,
// every skin, money, and a jump to a given stage of each mode.
//
// It lies on the TOP layer and is opened only as a singleton without context
// (devtools::openDebugMain). Compiled only into builds with developer tools.
#pragma once
#include "framework/scene/DebugBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"
#include "progress/OrderedDict.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DebugMain : public DebugBase {
public:
    using Action = std::function<void()>;
    using ActionTable = progress::OrderedDict<std::string, Action>;

    struct BuildInfo {
        std::string buildProjectTime;
        std::string buildResTime;
        std::string buildCommit; // written by the build; may be absent
    };

    static constexpr const char* BUILD_INFO_RESOURCE = "build_info";
    static constexpr const char* DELETED_TEXT = "删除成功";

    wexa::Button* btnClose = nullptr;
    wexa::Component* scrollInfo = nullptr;
    wexa::Text* textScroll = nullptr;
    wexa::List* btnList = nullptr;
    wexa::Text* fpsText = nullptr;

    ActionTable btnInfos;
    std::vector<std::string> keysNames;

    std::string getSourceName() override { return "ui://debug/DebugMain"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void fillCop();
    void on_click_btnClose();

    // The action table in list order; the dated stage rows are in only when their
    // configuration row is there and its opening date has come.
    static ActionTable makeActions();
    // The build record: the text resource "build_info" of the authored resources, else
    // the one the build writes into its streaming-assets folder (cmake/BuildInfo.cmake);
    // none when it is missing or not a JSON object.
    static std::optional<BuildInfo> readBuildInfo();
    // The lines shown in textScroll: the two times, then the commit when known.
    static std::string buildText(const std::optional<BuildInfo>& info);
};
