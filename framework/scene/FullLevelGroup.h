// Fills the object with copies of a template: a w x h grid (fullRect), or rings of
// copies (fullCircle, one ring per (radius, count) entry of circleList). Copies are
// named after the template with their number, counted from 1 across both.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Template.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class FullLevelGroup : public kestle::Behaviour {
public:
    std::shared_ptr<kestle::Template> FullPrefab;
    int w = 1;
    int h = 1;
    float distX = 1;
    float distY = 1;
    std::vector<glm::vec2> circleList;

    void fullRect();
    void fullCircle();
    void clearChild() {}

private:
    void place(const glm::vec3& local);
    int count_ = 0;
};
