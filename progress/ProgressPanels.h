// The panels the progression state opens (the chest offer, the egg offer, the
// got-new-skin panel after the launch reward), opened by class name.
//
// Those panel classes belong to the UI layer above, which this layer cannot include.
// Each one registers how it opens under its class name, at start-up:
//
//   ProgressPanels::registerPanel(ProgressPanels::PANEL_CHEST,
//       [](std::any ctx) { Director::openPanel<PanelChest>(std::move(ctx)); });
//
// and the progression state calls ProgressPanels::openPanel("PanelChest", ctx). A
// class nobody registered is not opened: the call answers false and logs once per name.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>

// Context of the got-new-skin panel: the skin shown, and what runs when it closes.
struct PanelGotNewSkinContext {
    int32_t skinId = 0;
    std::function<void()> callback;
};

// Context of the chest panel: the chest (1 silver, 2 gold, 3 diamond), a skin id that
// the panel does not read, and whether the chest can be opened at once.
struct PanelChestContext {
    int32_t chestId = 0;
    std::string skinId;
    bool bOpen = false;
};

class ProgressPanels {
public:
    static constexpr const char* PANEL_CHEST = "PanelChest";
    static constexpr const char* PANEL_EGG = "PanelEgg";
    static constexpr const char* PANEL_GOT_NEW_SKIN = "PanelGotNewSkin";

    using Opener = std::function<void(std::any context)>;

    // A null opener removes the class.
    static void registerPanel(const std::string& className, Opener opener);
    static bool isRegistered(const std::string& className);
    // isRegistered, logging once per class when it is not.
    static bool canOpen(const std::string& className);
    // Opens the panel with its context; false (logged once per class) when the class
    // was never registered.
    static bool openPanel(const std::string& className, std::any context = {});
    // Tests: forget every opener.
    static void reset();
};
