// The toast stack: at most four toast views near the middle of the screen on the TOP
// panel layer, newest first at y -150, each older one 70 higher; each toast pops
// (0.2 s), holds 2 s and fades (0.2 s). A text that is still showing pops again in
// place instead of being added twice. With four views the oldest is taken over.
//
//   ViewTipItem::init();                  // once, when the splash scene is entered
//   mgrAlert::alertText("...");           // "UI_SHOW_TIP" -> playItem
//
// Views and their tween sequences are built once and restarted, so once four views
// exist a toast allocates nothing new (but the first re-pop of a view builds its keep
// sequence).
#pragma once
#include "framework/view/ViewBase.h"
#include "platform/tween/Sequence.h"
#include "platform/wexa/Text.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

class ViewTipItem : public ViewBase {
public:
    static constexpr int offset_y = -88;
    static constexpr int max_size = 4;
    static constexpr int start_y = -150;
    static constexpr int delta_y = -70;
    static constexpr const char* NODE_NAME = "ViewTipItemNode";

    static inline std::shared_ptr<wexa::Component> centerNode;
    // Newest first.
    static inline std::vector<std::shared_ptr<ViewTipItem>> itemList;

    tween::SequencePtr normalTween;
    tween::SequencePtr keepTween;
    std::string m_text;
    wexa::Component* animNode = nullptr;
    wexa::Text* textLabel = nullptr;

    bool isDone() const { return done_; }

    std::string getSourceName() override { return "ui://base/ViewTipItem"; }
    void getExportNodeNames() override;
    void onCreate() override;

    static void init();
    static void onMsgUiShowTip(const std::any& text);
    static void playItem(const std::string& text);

    void setText(const std::string& text);
    bool equals(const std::string& text) const { return m_text == text; }
    void play();
    void keepAnim();
    void resetNode();
    void onActionFinish();

    // Tests: no layer node, no views.
    static void reset();

private:
    static void layout();
    void buildNormalTween();
    void applyText();
    bool done_ = true;
};
