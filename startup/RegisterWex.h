// Binds the game's widget classes to their UI package items, so the UI library builds
// the game's class wherever such an item appears ("ui://" + package + "/" + class).
#pragma once
#include <string>
#include <vector>

class RegisterWex {
public:
    // The items start-up binds, each "ui://pkg/Class".
    static const std::vector<std::string>& boundItems();
    static void registerClass();
};
