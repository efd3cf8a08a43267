// A group: a node that gathers some of its siblings (the members name it as their
// group). Hiding the group hides its members; moving it moves them by the same step.
#pragma once
#include "platform/wexa/Node.h"

#include <vector>

namespace wexa {

class Group : public Node {
public:
    void setXY(float x, float y) override;
    // The siblings whose group is this one.
    std::vector<Node*> members() const;
};

} // namespace wexa
