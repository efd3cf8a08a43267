// Money arithmetic on 32-bit floats; see mgrGameMoney.h.
#include "progress/mgrGameMoney.h"

#include "platform/kestle/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <unordered_map>

namespace {

std::vector<std::string> buildUnitList() {
    std::vector<std::string> list = {"K", "M", "B", "T"};
    std::vector<char> letters; // A..Z without B, K, M, T
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'B' && c != 'K' && c != 'M' && c != 'T') letters.push_back(c);
    for (char c : letters) list.push_back(std::string(1, c));
    std::vector<std::string> twoLetter; // the doubled letters, then the mixed pairs
    for (char c : letters) twoLetter.push_back(std::string(2, c));
    for (char x = 'A'; x <= 'Z'; ++x)
        for (char y : letters)
            if (y != 'A' && y != x) twoLetter.push_back(std::string{x, y});
    for (const auto& s : twoLetter) list.push_back(s);
    for (const auto& s : twoLetter) list.push_back("A" + s);
    return list;
}

const std::unordered_map<std::string, int>& unitIndexMap() {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        const auto& list = mgrGameMoney::moneyUnitListRef();
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) m[list[i]] = i; // first match wins
        return m;
    }();
    return map;
}

int lastUnitIndex() { return static_cast<int>(mgrGameMoney::moneyUnitListRef().size()) - 1; }

// Conversion to a 32-bit integer toward zero, saturating instead of overflowing.
float truncate(float v) {
    if (v >= 2147483647.0f) return 2147483647.0f;
    if (v <= -2147483648.0f) return -2147483648.0f;
    return static_cast<float>(static_cast<int32_t>(v));
}

ItemMoney make(float pirce, int index) {
    ItemMoney m;
    m.pirce = pirce;
    if (index >= 0) m.unit = mgrGameMoney::moneyUnitListRef()[static_cast<size_t>(index)];
    return m;
}

// A result past the last unit saturates at the largest amount the list can write.
ItemMoney clampToList(float pirce, int index) {
    if (index > lastUnitIndex()) {
        kestle::Log::warning("mgrGame money: amount beyond the last unit, kept at 999.999 " +
                             mgrGameMoney::moneyUnitListRef().back());
        return make(999.999f, lastUnitIndex());
    }
    return make(pirce, index);
}

float pow1000(int d) {
    float x = 1.0f;
    for (int i = 0; i < d; ++i) x *= 1000.0f;
    return x;
}

} // namespace

const std::vector<std::string>& mgrGameMoney::moneyUnitListRef() {
    static const std::vector<std::string> list = buildUnitList();
    return list;
}

const std::vector<std::string>& mgrGameMoney::moneyUnitList = mgrGameMoney::moneyUnitListRef();

int mgrGameMoney::getMoneyUnitIndex(const std::string& unit) {
    if (unit.empty()) return -1;
    const auto& map = unitIndexMap();
    auto it = map.find(unit);
    return it == map.end() ? -1 : it->second;
}

ItemMoney mgrGameMoney::adaptItemMoneyPrice(float price, const std::string& unitIn) {
    if (!std::isfinite(price)) {
        kestle::Log::error("mgrGame money: not a finite amount, taken as 0");
        return {};
    }
    std::string unit = unitIn;
    int unitIndex = getMoneyUnitIndex(unit);
    if (!unit.empty() && unitIndex < 0) {
        // Every unit the game produces comes from the list; a foreign suffix has no
        // factor we could honour, so it counts as plain units.
        kestle::Log::warning("mgrGame money: unknown unit \"" + unit + "\" taken as plain units");
        unit.clear();
    }

    if (price == 0.0f) return {};
    if (price < 1000.0f && unit.empty()) return make(truncate(price), -1);

    if (price < 1.0f) {
        // Borrow: move down one unit at a time until the mantissa is at least 1.
        int i = unitIndex;
        do {
            price *= 1000.0f;
            --i;
        } while (price < 1.0f && i >= 0);
        return make(price, i);
    }

    int steps = 0;
    while (price / 1000.0f >= 1.0f) {
        price /= 1000.0f;
        ++steps;
    }
    float m = std::ceil(price * 1000.0f) / 1000.0f;
    int index = unit.empty() ? steps - 1 : steps + unitIndex;
    // Rounding up can reach exactly 1000 (999.9995 -> 1000): carry into the next unit
    // so that a mantissa is always below 1000 and compares correctly.
    if (m >= 1000.0f) {
        m /= 1000.0f;
        ++index;
    }
    if (m <= 0.0f) return {};
    if (index < 0) return make(truncate(m), -1);
    return clampToList(m, index);
}

ItemMoney mgrGameMoney::addItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2) {
    int i1 = getMoneyUnitIndex(money1.unit);
    int i2 = getMoneyUnitIndex(money2.unit);
    if (i1 < 0 && i2 < 0) return adaptItemMoneyPrice(money1.pirce + money2.pirce);
    int d = std::abs(i1 - i2);
    if (d > 3) return i1 > i2 ? money1 : money2;
    float x = pow1000(d);
    if (i1 > i2) return adaptItemMoneyPrice(money1.pirce * x + money2.pirce, money2.unit);
    if (i2 > i1) return adaptItemMoneyPrice(money1.pirce + money2.pirce * x, money1.unit);
    return adaptItemMoneyPrice(money1.pirce + money2.pirce, money1.unit);
}

ItemMoney mgrGameMoney::subItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2) {
    int i1 = getMoneyUnitIndex(money1.unit);
    int i2 = getMoneyUnitIndex(money2.unit);
    if (i1 < 0 && i2 < 0) return adaptItemMoneyPrice(money1.pirce - money2.pirce);
    if (money1.pirce == 0.0f) {
        if (money2.pirce == 0.0f) return {};
        return ItemMoney{-money2.pirce, money2.unit};
    }
    if (money2.pirce == 0.0f) return money1;
    int d = std::abs(i1 - i2);
    if (d > 3) {
        if (i1 > i2) return money1;
        return ItemMoney{-money2.pirce, money2.unit};
    }
    float x = pow1000(d);
    if (i1 > i2) return adaptItemMoneyPrice(money1.pirce * x - money2.pirce, money2.unit);
    if (i2 > i1) return adaptItemMoneyPrice(money1.pirce - money2.pirce * x, money1.unit);
    return adaptItemMoneyPrice(money1.pirce - money2.pirce, money1.unit);
}

namespace {

// An amount as sign, power-of-1000 exponent and a mantissa in [1, 1000), so that
// amounts compare by value whatever unit they are written in (1000 "K" == 1 "M").
struct Scaled {
    int sign;     // -1, 0, 1
    int exponent; // unit index + 1
    double mantissa;
};

Scaled scaled(const ItemMoney& m) {
    if (m.pirce == 0.0f || !std::isfinite(m.pirce)) return {0, 0, 0.0};
    double v = std::fabs(static_cast<double>(m.pirce));
    int e = mgrGameMoney::getMoneyUnitIndex(m.unit) + 1;
    while (v >= 1000.0) { v /= 1000.0; ++e; }
    while (v < 1.0) { v *= 1000.0; --e; }
    return {m.pirce < 0 ? -1 : 1, e, v};
}

} // namespace

bool mgrGameMoney::isFirstItemMoneyBigger(const ItemMoney& money1, const ItemMoney& money2) {
    // A price of 0 is always affordable.
    if (money2.pirce == 0.0f) return true;
    Scaled a = scaled(money1), b = scaled(money2);
    if (a.sign != b.sign) return a.sign > b.sign;
    if (a.sign == 0) return true;
    int byExp = (a.exponent > b.exponent) - (a.exponent < b.exponent);
    if (byExp == 0) byExp = (a.mantissa > b.mantissa) - (a.mantissa < b.mantissa);
    return a.sign > 0 ? byExp >= 0 : byExp <= 0;
}

ItemMoney mgrGameMoney::multiplyItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2) {
    int d = std::abs(getMoneyUnitIndex(money1.unit) - getMoneyUnitIndex(money2.unit));
    return adaptItemMoneyPrice(money1.pirce * pow1000(d) * money2.pirce);
}

ItemMoney mgrGameMoney::divideItemMoneyPrice(const ItemMoney& money1, const ItemMoney& money2) {
    int d = std::abs(getMoneyUnitIndex(money1.unit) - getMoneyUnitIndex(money2.unit));
    return adaptItemMoneyPrice(money1.pirce * pow1000(d) / money2.pirce);
}

namespace {

// The amounts seed, seed x f, seed x f^2, ... as the repeated normalised step makes them
// (each step rounds, so the values are not a closed form of the power). A chain grows on
// demand and stops at its fixed point: a positive amount saturates at the last unit and a
// negative plain one at the integer limit, so past that index every entry is the same.
// Entries keep the unit as its index, so a chain of 5,000 steps is 40 KB.
class PriceChain {
public:
    PriceChain(float seed, float factor) : factor_(factor) { steps_.push_back({seed, -1}); }

    ItemMoney at(size_t n) {
        while (!fixed_ && steps_.size() <= n) grow();
        const Entry& e = steps_[std::min(n, steps_.size() - 1)];
        return make(e.pirce, e.unit);
    }

private:
    struct Entry {
        float pirce;
        int unit; // -1 plain
    };
    void grow() {
        const Entry& last = steps_.back();
        const std::string unit = last.unit < 0 ? std::string() : mgrGameMoney::moneyUnitListRef()[size_t(last.unit)];
        ItemMoney m = mgrGameMoney::adaptItemMoneyPrice(last.pirce * factor_, unit);
        Entry e{m.pirce, mgrGameMoney::getMoneyUnitIndex(m.unit)};
        // Bitwise equal: the next step would give the same entry again.
        if (std::memcmp(&e.pirce, &last.pirce, sizeof(float)) == 0 && e.unit == last.unit) fixed_ = true;
        else steps_.push_back(e);
    }
    float factor_;
    bool fixed_ = false;
    std::vector<Entry> steps_;
};

// One chain per seed (all game callers use one or a few seeds). Main thread only, as
// all game logic.
PriceChain& chainOf(std::unordered_map<int, PriceChain>& chains, int seed, float factor) {
    auto it = chains.find(seed);
    if (it == chains.end()) it = chains.emplace(seed, PriceChain(static_cast<float>(seed), factor)).first;
    return it->second;
}

} // namespace

std::optional<ItemMoney> mgrGameMoney::getItemMoneyPriceByStageAndItemType(int stageId, int itemType,
                                                                           int customPriceRatio) {
    if (stageId < 1) return std::nullopt;
    // Two x5 steps per stage, then k more for the item type.
    static std::unordered_map<int, PriceChain> chains;
    const int k = itemType <= 1 ? 0 : (itemType == 2 ? 1 : 2);
    return chainOf(chains, customPriceRatio, 5.0f).at(2 * (size_t(stageId) - 1) + size_t(k));
}

std::optional<ItemMoney> mgrGameMoney::getItemMoneyPriceByStageAndShootDamge(int stageId, int damge) {
    if (stageId < 1) return std::nullopt;
    // Two x3 steps per stage after the first.
    static std::unordered_map<int, PriceChain> chains;
    return chainOf(chains, damge, 3.0f).at(2 * (size_t(stageId) - 1));
}

namespace {
int ratioFromList(const int* list, int n, int level) {
    if (level < 1) level = 1; // below the list: the first entry
    if (level <= n) return list[level - 1];
    return list[n - 1] + 100 * (level - n);
}
} // namespace

int mgrGameMoney::getUpgradeRatio(int level) {
    static const int list[] = {15, 40, 90, 150, 200};
    return ratioFromList(list, 5, level);
}

int mgrGameMoney::getShootUpgradeRatio(int level) {
    static const int list[] = {1, 5, 15, 40, 90, 150, 200};
    return ratioFromList(list, 7, level);
}

namespace {
std::string removeAll(std::string s, const std::string& what) {
    for (size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
    return s;
}
} // namespace

std::string mgrGameMoney::getFormatedNumber(double value) {
    static const struct { double d; const char* suffix; } divisors[] = {
        {1e12, "T"}, {1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
    for (const auto& dv : divisors) {
        if (std::floor(value / dv.d) > 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f", value / dv.d);
            return removeAll(buf, ".00") + dv.suffix;
        }
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return removeAll(std::string(buf, res.ptr), ".00");
}
