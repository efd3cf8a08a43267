// Progress bars and sliders: a value between a minimum and a maximum shown by the
// width of the child "bar" (full width at the maximum) and the text of the child
// "title". A slider also lets the pointer set the value and reports it (Changed).
#pragma once
#include "platform/tween/Tween.h"
#include "platform/wexa/Component.h"

namespace wexa {

enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };

class ProgressBar : public Component {
public:
    double min() const { return min_; }
    void setMin(double v) { min_ = v; update(); }
    double max() const { return max_; }
    void setMax(double v) { max_ = v; update(); }
    double value() const { return value_; }
    void setValue(double v);
    ProgressTitleType titleType() const { return titleType_; }
    void setTitleType(ProgressTitleType t) { titleType_ = t; update(); }
    // Moves the shown value to `v` over `duration` seconds; value() is `v` at once.
    tween::TweenPtr tweenValue(double v, float duration);
    // The value shown now (between the old and the new one while tweening).
    double shownValue() const { return shown_; }

    // Called when the content from the package is in place.
    void setupFromItem();

protected:
    void update();
    void show(double v);
    double min_ = 0, max_ = 100, value_ = 50, shown_ = 50;
    ProgressTitleType titleType_ = ProgressTitleType::Percent;
    float barMaxWidth_ = -1;
    tween::TweenPtr tween_;
};

class Slider : public ProgressBar {
public:
    Slider();
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool w) { wholeNumbers_ = w; setValue(value_); }
    bool changeOnClick() const { return changeOnClick_; }
    void setChangeOnClick(bool c) { changeOnClick_ = c; }

protected:
    void handleEvent(EventContext& ctx) override;

private:
    void fromPointer(glm::vec2 stagePos);
    bool wholeNumbers_ = false, changeOnClick_ = true, dragging_ = false;
};

} // namespace wexa
