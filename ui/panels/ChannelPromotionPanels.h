// Panels that the package "channel" carries for particular channel apps: find-me guides,
// an add-to-desktop guide, a cross-promotion panel and two more-games panels. They show
// what their package holds; only the Douyin and Toutiao find-me guides have a close
// button (a press-scale button); the others' close node is a plain image. Nothing in
// the game opens them.
#pragma once
#include "framework/view/PanelBase.h"

#include <string>

namespace wexa {
// Forward declarations are enough because the panels hold only pointers; the source file includes
// the full types.
class Button;
class Image;
class List;
class Loader;
} // namespace wexa

// The node pointers stay null until getExportNodeNames has bound them. The same holds for the
// other panels below that have such members.
class PanelFindMeBaidu : public PanelBase {
public:
    wexa::Image* buttonClose = nullptr;
    wexa::Loader* image = nullptr;

    std::string PANEL_NAME() override { return "找到我百度"; }
    std::string getSourceName() override { return "ui://channel/PanelFindMeBaidu"; }
    void getExportNodeNames() override;
};

class PanelFindMeDouyin : public PanelBase {
public:
    // Turns on the open and close animation, which of the panels here only this one and the
    // Toutiao guide do.
    PanelFindMeDouyin() { bOpenAndCloseAnim = true; }

    wexa::Button* buttonClose = nullptr;
    wexa::Loader* game_icon = nullptr;
    wexa::Loader* image = nullptr;

    std::string PANEL_NAME() override { return "抖音界面"; }
    std::string getSourceName() override { return "ui://channel/PanelFindMeDouyin"; }
    void getExportNodeNames() override;
    // Called from the handler that getExportNodeNames installs on buttonClose.
    void on_click_buttonClose() { close(false); }
};

// The lower-case m in the class name is repeated in the source name, which has to match the
// component in the package, so the two should not be tidied up separately.
class PanelFindmeToutiao : public PanelBase {
public:
    PanelFindmeToutiao() { bOpenAndCloseAnim = true; }

    wexa::Button* buttonClose = nullptr;
    wexa::Loader* game_icon1 = nullptr;
    wexa::Loader* game_icon2 = nullptr;
    wexa::Loader* image = nullptr;

    std::string PANEL_NAME() override { return "找到我头条"; }
    std::string getSourceName() override { return "ui://channel/PanelFindmeToutiao"; }
    void getExportNodeNames() override;
    void on_click_buttonClose() { close(false); }
};

// Has the same four node names as the Toutiao guide, but its close node is an Image, so it offers
// no click method.
class PanelFindMeWeixin : public PanelBase {
public:
    wexa::Image* buttonClose = nullptr;
    wexa::Loader* game_icon1 = nullptr;
    wexa::Loader* game_icon2 = nullptr;
    wexa::Loader* image = nullptr;

    std::string PANEL_NAME() override { return "找到我微信"; }
    std::string getSourceName() override { return "ui://channel/PanelFindMeWeixin"; }
    void getExportNodeNames() override;
};

class PanelAddToDesktopDouyin : public PanelBase {
public:
    // An Image and not a Button: changing the type here also means changing bindNode to bindButton
    // in the source file.
    wexa::Image* buttonClose = nullptr;
    wexa::Loader* game_icon = nullptr;
    wexa::Loader* image = nullptr;

    std::string PANEL_NAME() override { return "添加到桌面抖音"; }
    std::string getSourceName() override { return "ui://channel/PanelAddToDesktopDouyin"; }
    void getExportNodeNames() override;
};

class PanelFriendHutui : public PanelBase {
public:
    std::string PANEL_NAME() override { return "互推"; }
    std::string getSourceName() override { return "ui://channel/PanelFriendHutui"; }
    // Binds nothing, so the code has no handle on any node of this panel.
    void getExportNodeNames() override {}
};

class PanelMoreGameOppo : public PanelBase {
public:
    wexa::Image* button_close = nullptr;
    wexa::List* list = nullptr;

    // Both Oppo panels return this same name, so only the source name tells them apart.
    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://channel/PanelMoreGameOppo"; }
    void getExportNodeNames() override;
};

class PanelMoreGameOppoDown : public PanelBase {
public:
    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://channel/PanelMoreGameOppoDown"; }
    void getExportNodeNames() override {}
};
