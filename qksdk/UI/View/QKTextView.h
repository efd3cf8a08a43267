// A text: the app's own font at size 36, centred both ways, opaque black.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/Layout.h"
#include "qksdk/UI/View/QKAbstractView.h"

#include <memory>
#include <string>

namespace QKSDK::UI::View {

class QKTextView : public QKAbstractView {
public:
    QKTextView();

    kestle::ui::Text* text() const { return text_.get(); }
    std::string content() const;
    void setContent(const std::string& s);
    kestle::Color contentColor() const;
    void setContentColor(kestle::Color c);
    std::shared_ptr<kestle::ui::Font> font() const;
    void setFont(std::shared_ptr<kestle::ui::Font> f);
    int fontSize() const;
    void setFontSize(int s);
    kestle::TextAnchor textAlignment() const;
    void setTextAlignment(kestle::TextAnchor a);
    // A fitter with the width unconstrained and the height at its preferred size.
    kestle::ui::ContentSizeFitter* AddContentSizeFitter();

private:
    kestle::Handle<kestle::ui::Text> text_;
};

} // namespace QKSDK::UI::View
