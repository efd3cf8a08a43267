// QKGoldFingerPanelv2: a smaller second layout of the SDK debug panel, built from the
// SDK's own views: a close button and one row of four buttons that do nothing yet.
// Nothing opens it. Developer builds only.
#pragma once
#if HOLE_DEBUG_TOOLS
#include "qksdk/GoldFinger/QKGoldFingerPanelListener.h"
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/View/QKButton.h"
#include "qksdk/UI/View/QKLinearLayout.h"
#include "qksdk/UI/View/QKScrollView.h"
#include "qksdk/UI/View/QKSplitView.h"

#include <memory>
#include <string>
#include <vector>

namespace QKSDK::GoldFinger {

class QKGoldFingerPanelv2 : public UI::QKUiFragment {
public:
    static inline const std::string CANVAS_NAME = "QKGoldFingerPanelCanvas";
    static inline const std::vector<std::string> BUTTONS = {"游戏版本号", "通信记录", "其它通信记录", "广告记录"};

    QKGoldFingerPanelv2();
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetGoldFingerPanelListener(std::shared_ptr<QKGoldFingerPanelListener> l) { listener = std::move(l); }

    const int lineHeight;
    const int splitWidth;
    std::shared_ptr<QKGoldFingerPanelListener> listener;

private:
    std::shared_ptr<UI::View::QKLinearLayout> layout_;
    std::shared_ptr<UI::View::QKScrollView> scroll_;
    std::vector<std::shared_ptr<UI::View::QKAbstractView>> views_;
};

} // namespace QKSDK::GoldFinger
#endif
