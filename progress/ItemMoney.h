// Big-number money: a float mantissa and a unit suffix, each unit worth 1000 of the
// one before ("K", "M", "B", "T", then letter codes up to "AZY"). The value is
//   pirce x 1000^(index of unit + 1), plain units (empty unit) having index -1.
// All arithmetic goes through the static money operations of mgrGame, which keep the
// mantissa below 1000. The member name `pirce` is part of the saved JSON.
#pragma once
#include <string>

struct ItemMoney {
    float pirce = 0.0f;
    std::string unit; // empty = plain units

    bool operator==(const ItemMoney&) const = default;
};
