// A group: a node that gathers some of its siblings (the members name it as their
// group). Hiding the group hides its members; moving it moves them by the same step.
//
// A group may lay out its members: with a horizontal (vertical) layout the shown
// members, in child order, sit one after another from the group's x (y), columnGap
// (lineGap) apart, each keeping its other coordinate; hidden members take no room. The
// layout runs when it is set, when a member joins and when a member is shown or hidden.
// Layout none (the default) leaves the members where they are put.
#pragma once
#include "platform/wexa/Node.h"

#include <vector>

namespace wexa {

enum class GroupLayout { None, Horizontal, Vertical };

class Group : public Node {
public:
    void setXY(float x, float y) override;
    // The siblings whose group is this one.
    std::vector<Node*> members() const;

    GroupLayout layout() const { return layout_; }
    void setLayout(GroupLayout layout);
    float columnGap() const { return columnGap_; }
    void setColumnGap(float gap);
    float lineGap() const { return lineGap_; }
    void setLineGap(float gap);
    // Places the members by the layout now (nothing for layout none).
    void layoutMembers();

private:
    GroupLayout layout_ = GroupLayout::None;
    float columnGap_ = 0, lineGap_ = 0;
    bool layingOut_ = false;
};

} // namespace wexa
