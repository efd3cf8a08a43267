// Draw order of the swallowable things: props (and the boss) at 2490, the "next"
// letters at 2800, after them.
#pragma once

namespace kestle { class GameObject; }

namespace eat {

constexpr int kEatableRenderQueue = 2490;
constexpr int kNextWordRenderQueue = 2800;

// Every shared material of the object's mesh renderer gets `queue`; shared, so every
// object drawn with those materials takes it. Nothing without a renderer or materials.
void setSharedRenderQueue(kestle::GameObject& obj, int queue);

} // namespace eat
