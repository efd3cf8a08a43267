// mgrGuide: the tutorial guide engine over the guide table (db::guide_db).
//
// A guide becomes current with startGuide; it waits until the UI node it points at is
// registered (registerGuideNode) and its preceding events have been reported; then it
// is created: the overlay panel opens around the node with the tip, and the guide waits
// for its finishing events. Guide events are reported with sendGuideMsg (the overlay
// reports a click on it as "clickGuideMask"). When all finishing events are in, the
// guide ends, is saved as finished when its row says so, and starts the next guide of
// its chain (`nextId`).
//
//   mgrGuide::registerGuideNode("buttonStartGame", button);   // by the screen that owns it
//   mgrGuide::startGuide("1", false);
//   mgrGuide::sendGuideMsg("clickGuideMask");
//
// The overlay panel class sits in the UI layer above this one. It is installed with
// setGuidePanel<PanelGuide>(), or registered by class name "PanelGuide" with
// ProgressPanels (the overlay is then found by that name among the open panels); until
// then guides run without an overlay and say so once.
// State is static; finished guides are saved under "mgrGuide" as {"id": "id", ...}.
// Remote configuration b_defaultUnlock = 1 makes every guide count as finished.
#pragma once
#include "progress/OrderedDict.h"
#include "progress/guide/PanelGuideContext.h"

#include "framework/event/IEventListener.h"
#include "framework/view/Director.h"
#include "platform/kestle/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class mgrGuide : public kestle::Behaviour, public IEventListener {
public:
    using NodeHandle = kestle::Handle<wexa::Node>;
    using PanelOpener = std::function<std::shared_ptr<PanelBase>(const PanelGuideContext&)>;

    static constexpr const char* SAVE_KEY = "mgrGuide";
    static constexpr const char* MSG_GUIDE_EVENT = "MSG_GUIDE_EVENT";
    static constexpr const char* EVENT_CLICK_GUIDE_MASK = "clickGuideMask";
    static constexpr const char* PANEL_GUIDE = "PanelGuide";

    // --- static state -----------------------------------------------------------
    static progress::OrderedDict<std::string, std::string> finishedGuideIds; // saved
    static std::optional<std::string> curExecutingGuideId;
    static bool bStartGuide;            // the current guide is created (overlay shown)
    static bool bWaittingFinishEvent;   // it waits for its finishing events
    static std::map<std::string, NodeHandle> bindedGuideNode;
    static progress::OrderedDict<std::string, std::string> finisedEventIds; // since creation
    static kestle::Handle<PanelBase> guideMaskDialog;

    bool isListenerValid() override { return !isDestroyed(); }
    // Clears the current guide, loads the finished guides, listens for guide events and
    // answers the UI's guide questions (ViewServiceHooks).
    void onBegin() override;
    void onRemoved() override;

    static void loadRecord();
    static void saveRecord();

    static void startGuide(const std::string& guideId, bool bForce);
    static void endGuide();
    static void registerGuideNode(const std::string& name, const NodeHandle& node);
    static void unregisterGuideNode(const std::string& name);
    static void sendGuideMsg(const std::string& id);
    static bool isFinished(const std::string& guideId);
    static bool isGuiding() { return curExecutingGuideId.has_value(); }
    static bool isAllGuideFinished() { return true; }
    static void resetGuide(const std::string& guideId);
    static void forceFinishGuide(const std::string& guideId);

    // The handler of "MSG_GUIDE_EVENT".
    static void onGuideEvent(const std::string& eventId);

    // The overlay panel, opened through the Director.
    template <class P>
    static void setGuidePanel() {
        panelOpener() = [](const PanelGuideContext& ctx) -> std::shared_ptr<PanelBase> {
            return Director::openPanel<P>(ctx);
        };
    }
    static void setGuidePanelOpener(PanelOpener opener) { panelOpener() = std::move(opener); }

    // Tests: a fresh process (no state, no overlay class).
    static void reset();

private:
    static PanelOpener& panelOpener();
    // startGuide; `fromChain` when a finished guide starts its nextId.
    static void startGuideImpl(const std::string& guideId, bool bForce, bool fromChain);
    static void tryResumeGuide();
    static void createGuide();
    static void finishCurrentGuide();
    static void closeMask();
    // The ids of the chain from `guideId` along nextId: stops at an empty nextId, an id
    // without a row, or an id already walked (a chain that loops).
    static std::vector<std::string> chainOf(const std::string& guideId);
};
