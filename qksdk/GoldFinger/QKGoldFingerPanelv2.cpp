/*
 * Builds a full-width debug panel once, in the constructor; Show and Hide then just switch its
 * visibility. A vertical layout takes the close row, a split line and a scroll view, and the
 * scroll view takes a horizontal row with one button per caption. Sizes come from the screen size
 * read at construction, so a later change of that size does not reach the panel.
 */
#include "qksdk/GoldFinger/QKGoldFingerPanelv2.h"
#if HOLE_DEBUG_TOOLS

#include "platform/kestle/Application.h"
#include "qksdk/UI/QKUiManager.h"
#include "qksdk/UI/QKUiTool.h"

namespace QKSDK::GoldFinger {

using UI::QKUiManager;
using UI::QKUiTool;
using UI::View::QKAbstractView;

QKGoldFingerPanelv2::QKGoldFingerPanelv2()
    : UI::QKUiFragment(CANVAS_NAME), lineHeight(QKUiTool::GetOptimizedSize(120)), splitWidth(QKUiTool::GetOptimizedSize(4)) {
    const float W = static_cast<float>(kestle::Screen::width());
    const float H = static_cast<float>(kestle::Screen::height());
    layout_ = std::make_shared<UI::View::QKLinearLayout>(QKAbstractView::VERTICAL);
    layout_->setParent(canvasObject());
    layout_->setColor(kestle::Color::white());
    // Anchors and pivot share the top centre, so the layout stays attached to the top edge and a
    // change in height extends it downwards.
    layout_->setAnchorMin({0.5f, 1});
    layout_->setAnchorMax({0.5f, 1});
    layout_->setPivot({0.5f, 1});
    layout_->setWidth(W);
    layout_->addContentSizeFitter();

    auto close = QKUiManager::CreateButton("关闭", W, static_cast<float>(lineHeight), kestle::Color::white());
    close->setContentColor(kestle::Color::black());
    close->setParent(*layout_);
    layout_->AddItem(*close);
    close->setClickListener([this] { Hide(); });
    views_.push_back(close);
    views_.push_back(UI::View::QKSplitView::GetNewInstance(layout_->gameObject(), QKAbstractView::VERTICAL, W,
                                                           static_cast<float>(splitWidth)));

    scroll_ = std::make_shared<UI::View::QKScrollView>(QKAbstractView::VERTICAL);
    scroll_->setParent(*layout_);
    scroll_->setColor({0.5f, 0.5f, 0.5f, 1});
    // 124 is the 120 of the close row plus the 4 of the split line, so the scroll view gets the
    // screen height those two leave.
    scroll_->setSizeDelta({W, H - static_cast<float>(QKUiTool::GetOptimizedSize(124))});
    layout_->AddItem(*scroll_);
    auto rowView = std::make_shared<UI::View::QKLinearLayout>(QKAbstractView::HORIZONTAL);
    rowView->setSizeDelta({W, static_cast<float>(lineHeight)});
    scroll_->AddItem(*rowView);
    views_.push_back(rowView);
    for (size_t i = 0; i < BUTTONS.size(); ++i) {
        // A split goes before each button except the first: four buttons get three splits.
        if (i > 0)
            views_.push_back(UI::View::QKSplitView::GetNewInstance(rowView->gameObject(), QKAbstractView::HORIZONTAL,
                                                                   static_cast<float>(splitWidth),
                                                                   static_cast<float>(lineHeight)));
        auto b = QKUiManager::CreateButton(BUTTONS[i], W / 4, static_cast<float>(lineHeight), kestle::Color::white());
        b->setContentColor(kestle::Color::black());
        b->setParent(*rowView);
        rowView->AddItem(*b);
        views_.push_back(b);
    }
}

} // namespace QKSDK::GoldFinger
#endif
