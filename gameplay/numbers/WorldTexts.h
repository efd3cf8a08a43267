// Taking and showing the pooled floating plus-amount texts ("moneyAddText") over the
// world: the text comes from the pool or is a new copy of a model, faces along the main
// camera, takes the hole's scale and rises from a world point (MoneyAddTextScript).
//
//   if (auto* t = world_texts::takeMoneyAddText(model)) world_texts::play(*t, pos, "+12_34K");
#pragma once
#include "gameplay/numbers/MoneyAddTextScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Template.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace world_texts {

// A spare text from the pool, else a new copy of `model` (a scene object or a
// template); null when the pool is empty and there is no model, or the copy has no
// MoneyAddTextScript. The text is inactive and has no parent.
MoneyAddTextScript* takeMoneyAddText(const kestle::GameObject* model);
MoneyAddTextScript* takeMoneyAddText(const std::shared_ptr<kestle::Template>& model);

// Scale mgrGame::getHoleScale(), the rotation looking along the main camera, the world
// position `at`, shown: how every floating text over the hole starts.
void place(kestle::GameObject& text, const glm::vec3& at);

// place(), then setNum(text). With `powerIcon` the text's power icon is
// shown before the number is set (mode 26).
void play(MoneyAddTextScript& text, const glm::vec3& at, const std::string& value, bool powerIcon = false);

// "+" and a whole number.
std::string countText(int value);

} // namespace world_texts
