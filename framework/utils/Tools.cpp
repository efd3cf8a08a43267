// Tools: wall clock, random numbers, parsing, formatting, identifiers, files, geometry.
// The gzip and Base64 forms live in ToolsCodec.cpp.
#include "framework/utils/Tools.h"
#include "qksdk/Tools/QKTools.h"

#include <openssl/rand.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

#include "platform/kestle/Clock.h"
#include "platform/kestle/Transform.h"
#include "framework/utils/Trim.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMillisecond = 10'000;

// Division in C++ cuts towards zero, so the quotient goes down by one when there is a remainder
// and the signs differ. floorDiv(-1, 86400) is -1, which leaves toDateTime 86399 seconds in the
// day instead of a negative time.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// 0001-01-01 as a day count of the system clock's calendar.
const sys_days kEpochDay = sys_days(year{1} / January / 1);

// std::from_chars takes no leading '+', so one is removed here, and a second sign is refused
// because "+-5" would otherwise pass as -5. The whole text must be used up: "12a" fails, as does a
// number too large for I. `out` may already be written when the result is false ("12a" leaves 12),
// so callers must test the result before using it.
template <class I>
bool parseInteger(std::string_view text, I& out) {
    std::string_view s = trimBlanks(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
    }
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The pieces are views into `value`, so the text must outlive them. "1;" gives two pieces, "1" and
// "".
std::vector<std::string_view> splitSemicolon(std::string_view value) {
    std::vector<std::string_view> parts;
    if (value.empty()) return parts;
    size_t start = 0;
    while (true) {
        size_t pos = value.find(';', start);
        if (pos == std::string_view::npos) {
            parts.push_back(value.substr(start));
            return parts;
        }
        parts.push_back(value.substr(start, pos - start));
        start = pos + 1;
    }
}

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace

// ---- wall clock ---------------------------------------------------------------------

int64_t Tools::nowTicks() {
    int64_t ns = duration_cast<nanoseconds>(kestle::Clock::nowLocal().time_since_epoch()).count();
    // Floored to whole 100 ns units, so that times before 1970 also round down (-150 ns is tick
    // -2), then moved from the Unix epoch to year 1.
    return floorDiv(ns, 100) + TICKS_TO_UNIX_EPOCH;
}

int64_t Tools::nowSecond() { return nowTicks() / kTicksPerSecond; }
int64_t Tools::nowMillisecond() { return nowTicks() / kTicksPerMillisecond; }

Tools::DateTime Tools::toDateTime(int64_t sec) {
    // The floored day count keeps inDay within 0..86399 for negative input too. 90061 gives day 1
    // and 3661 seconds, which is 0001-01-02 01:01:01.
    int64_t dayCount = floorDiv(sec, 86400);
    int64_t inDay = sec - dayCount * 86400;
    year_month_day ymd{kEpochDay + days(dayCount)};
    DateTime dt;
    dt.year = static_cast<int>(ymd.year());
    dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    dt.hour = static_cast<int>(inDay / 3600);
    dt.minute = static_cast<int>(inDay / 60 % 60);
    dt.second = static_cast<int>(inDay % 60);
    return dt;
}

int64_t Tools::toSecond(const DateTime& dt) {
    // Year and month must be valid for a defined result. A day past the end of its month runs on
    // into the next one, so 31 April counts as 1 May.
    sys_days d{year{dt.year} / month{static_cast<unsigned>(dt.month)} / day{static_cast<unsigned>(dt.day)}};
    int64_t dayCount = (d - kEpochDay).count();
    return dayCount * 86400 + dt.hour * 3600 + dt.minute * 60 + dt.second;
}

// Compares calendar dates, not distance: 23:59:59 and 00:00:01 two seconds later are different
// days.
bool Tools::isOneDay(int64_t sec1, int64_t sec2) {
    DateTime a = toDateTime(sec1), b = toDateTime(sec2);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool Tools::isArrivedDay(int y, int m, int d) {
    DateTime now = toDateTime(nowSecond());
    if (y < now.year) return true;
    if (y == now.year && m < now.month) return true;
    return y == now.year && m == now.month && now.day >= d;
}

std::string Tools::formatFullTime() {
    DateTime n = toDateTime(nowSecond());
    std::string y = std::to_string(n.year);
    while (y.size() < 4) y = "0" + y;
    return y + "-" + twoDigits(n.month) + "-" + twoDigits(n.day) + " " + twoDigits(n.hour) + ":" + twoDigits(n.minute) +
           ":" + twoDigits(n.second);
}

std::string Tools::formatTime(int secTime) {
    // Zero and negative times leave here, so the divisions and remainders below see positive
    // values only.
    if (secTime <= 0) return "00:00";
    std::string hours = secTime >= 3600 ? std::to_string(secTime / 3600) + ":" : "";
    return hours + twoDigits(secTime / 60 % 60) + ":" + twoDigits(secTime % 60);
}

// ---- random -------------------------------------------------------------------------

int Tools::random(int value) { return random(1, value); }

float Tools::random() { return kestle::Random::value(); }

// Random::range leaves out its upper bound, hence max + 1 below. An empty or reversed range gives
// min without drawing, so random(0) is 1.
int Tools::random(int min, int max) {
    if (max <= min) return min;
    if (max == INT_MAX) { // keep the upper bound reachable without overflow
        int r = kestle::Random::range(min, max);
        // The draw stops at INT_MAX - 1 here. Half of the draws of that top value are passed on to
        // INT_MAX, so the two share the chance of one.
        return (r == max - 1 && kestle::Random::value() < 0.5f) ? max : r;
    }
    return kestle::Random::range(min, max + 1);
}

bool Tools::randomEnable(int rate) {
    if (rate <= 0) return false;
    // The draw is 1..100, so a rate of 30 passes on 1..30, and a rate of 100 or more passes on
    // every draw.
    return rate >= random(1, 100);
}

bool Tools::randomEnable(float rate) {
    if (rate <= 0) return false;
    return rate >= kestle::Random::value();
}

// Draws r in 1..sum and walks the weights, subtracting each one that is smaller than r. With {2,
// 0, 3}, r = 2 stops at index 0, while r = 3 becomes 1, passes index 1 and stops at index 2. As r
// stays at least 1, an index of weight 0 is never chosen.
int Tools::circleRandom(const std::vector<int>& weights) {
    // Added up in 64 bits, because a few large int weights can exceed INT_MAX.
    int64_t sum = 0;
    for (int w : weights) sum += w;
    if (sum <= 0) return -1;
    // random() takes int bounds, so a larger sum scales a fraction instead: 0 maps to 1, and 1
    // maps to the sum.
    int64_t r = sum > INT_MAX ? static_cast<int64_t>(kestle::Random::value() * static_cast<double>(sum - 1)) + 1
                              : random(1, static_cast<int>(sum));
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) return static_cast<int>(i);
        r -= weights[i];
    }
    return -1;
}

// ---- parsing ------------------------------------------------------------------------

int32_t Tools::safeParseInt(std::string_view value, int32_t defaultValue) {
    int32_t v = 0;
    return parseInteger(value, v) ? v : defaultValue;
}

int64_t Tools::safeParseLong(std::string_view value, int64_t defaultValue) {
    int64_t v = 0;
    return parseInteger(value, v) ? v : defaultValue;
}

// Same sign and whole-text rules as parseInteger. std::from_chars ignores the locale, so the
// decimal mark is a point everywhere; exponents ("1e3") and the words "inf" and "nan" are accepted
// too.
float Tools::safeParseFloat(std::string_view value, float defaultValue) {
    std::string_view s = trimBlanks(value);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return defaultValue;
    }
    if (s.empty()) return defaultValue;
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return defaultValue;
    return v;
}

// Only a text of five characters can be "false", so the lower-case copy is made just for those.
// Nothing is trimmed: " 0" is true.
bool Tools::safeParseBool(std::string_view value) {
    if (value.empty() || value == "0") return false;
    if (value.size() == 5) {
        std::string lower(value);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == "false") return false;
    }
    return true;
}

std::vector<int32_t> Tools::safeParseIT(std::string_view value) {
    std::vector<int32_t> out;
    // A bad piece becomes 0 instead of being dropped, so later values keep their positions:
    // "1;x;3" gives 1, 0, 3.
    for (auto piece : splitSemicolon(value)) out.push_back(safeParseInt(piece, 0));
    return out;
}

std::vector<float> Tools::safeParseFT(std::string_view value) {
    std::vector<float> out;
    for (auto piece : splitSemicolon(value)) out.push_back(safeParseFloat(piece, 0));
    return out;
}

std::vector<std::string> Tools::safeParseST(std::string_view value) {
    std::vector<std::string> out;
    // Copied into strings, so the result does not depend on the caller's text; blanks around a
    // piece stay.
    for (auto piece : splitSemicolon(value)) out.emplace_back(piece);
    return out;
}

// ---- formatting and identifiers -----------------------------------------------------

std::string Tools::formatNumber(int64_t Num, int /*Length*/) {
    try {
        // Negative amounts leave here as well, so -5000 is written in full, without "K".
        if (Num < 1000) return std::to_string(Num);
        // Thousands cut (not rounded) to one decimal, which is always shown: integer
        // arithmetic keeps it exact ("123.4K", "100.0K").
        int64_t tenths = Num / 100;
        std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        return text + "K";
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("数字转换异常：") + e.what());
        return "";
    }
}

// A quarter sine wave: 0 gives 0, 0.5 about 0.707 and 1 gives 1, so the value rises fast and slows
// towards the end.
float Tools::easeOutLogic(float val) { return std::sin(val * 1.5707964f); }

std::string Tools::generateUUID() {
    uint8_t b[16];
    // If OpenSSL's generator reports failure, the bytes come from std::random_device, so an
    // identifier is still produced.
    if (RAND_bytes(b, sizeof b) != 1) {
        std::random_device rd;
        for (auto& x : b) x = static_cast<uint8_t>(rd());
    }
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80); // variant: 8, 9, a or b
    static const char* hex = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit groups.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[b[i] >> 4];
        s += hex[b[i] & 0x0F];
    }
    return s;
}

// Keeps the first two hex digits and packs each further group of three (12 bits) into two
// characters of 6 bits. A UUID has 32 digits, so 2 + 10 * 2 gives 22 characters. For "abc" the
// digits are 10, 11, 12: the first index is 40 | 2 = 42, "q", and the second is 3 * 16 | 12 = 60,
// "8".
std::string Tools::compressUuid(std::string_view uuid) {
    static const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    static const std::string_view digits = "0123456789abcdef";
    std::string hexText;
    for (char c : uuid)
        if (c != '-') hexText += c;
    auto value = [&](char c) {
        size_t v = digits.find(c);
        if (v == std::string_view::npos) throw std::invalid_argument("compressUuid: not a lower-case hex digit");
        return static_cast<int>(v);
    };
    // Tested before any digit is read, since the code below relies on two leading digits and full
    // groups.
    if (hexText.size() < 2 || (hexText.size() - 2) % 3 != 0)
        throw std::invalid_argument("compressUuid: the digits after the first two do not come in groups of three");
    // Called only for the exception on a character that is not a digit; these two are copied
    // unchanged.
    value(hexText[0]);
    value(hexText[1]);
    std::string out = hexText.substr(0, 2);
    for (size_t i = 2; i < hexText.size(); i += 3) {
        int a = value(hexText[i]), b = value(hexText[i + 1]), c = value(hexText[i + 2]);
        out += alphabet[static_cast<size_t>((a * 4) | (b / 4))];
        out += alphabet[static_cast<size_t>(((b & 3) * 16) | c)];
    }
    return out;
}

// ---- files --------------------------------------------------------------------------

bool Tools::ExistsDirectory(const std::string& path) { return fs::is_directory(path); }
// Creates missing parents too, and an existing directory is no error. These filesystem calls take
// no error_code, so real failures throw std::filesystem::filesystem_error.
void Tools::CreateDirectory(const std::string& path) { fs::create_directories(path); }
// Removes the directory with everything in it; a missing path is no error.
void Tools::DeleteDirectory(const std::string& path) { fs::remove_all(path); }
bool Tools::ExistsFile(const std::string& file) { return fs::is_regular_file(file); }
void Tools::DeleteFile(const std::string& file) { fs::remove(file); }

std::string Tools::ReadAllText(const std::string& fileName) {
    // Binary mode keeps line endings and other bytes as stored. A file that cannot be opened reads
    // the same as an empty one.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return "";
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Tools::WriteAllText(const std::string& file, const std::string& text) {
    // One file writer for the game and the SDK: it replaces the file whole or not at all.
    QKSDK::Tools::QKTools::WriteAllText(file, text);
}

// ---- geometry -----------------------------------------------------------------------

glm::vec3 Tools::vector3Rotate(const glm::vec3& source, const glm::vec3& axis, float angle) {
    float len = glm::length(axis);
    // A near-zero axis has no direction and cannot be normalised, so the vector comes back
    // unturned. angleAxis needs the unit axis computed below.
    if (len < 1e-6f) return source;
    return glm::angleAxis(glm::radians(angle), axis / len) * source;
}

glm::quat Tools::gameObjectRotateRotation(kestle::Transform& source, const glm::vec3& axis, float angle, bool apply) {
    // Both directions are turned before the transform is changed. Using up as well as forward
    // carries the roll along, which forward alone would not fix.
    glm::vec3 forward = vector3Rotate(source.forward(), axis, angle);
    glm::vec3 up = vector3Rotate(source.up(), axis, angle);
    glm::quat rot = kestle::rotation::look(forward, up);
    if (apply) source.setRotation(rot);
    return rot;
}

glm::vec3 Tools::rotateY(int rad, const glm::vec3& inDir) {
    // Height is dropped before normalising, so the result is level and of length 1 whatever the
    // slope of inDir. A vertical or near-zero input gives the zero vector. Positive angles turn +x
    // towards +z.
    glm::vec3 flat(inDir.x, 0, inDir.z);
    float len = glm::length(flat);
    if (len <= 1e-5f) return glm::vec3(0);
    flat /= len;
    float c = std::cos(static_cast<float>(rad)), s = std::sin(static_cast<float>(rad));
    return glm::vec3(c * flat.x - s * flat.z, 0, s * flat.x + c * flat.z);
}

// `rot` is in degrees from the +x axis towards +y: 0 gives the centre plus (radius, 0), 90 the
// centre plus (0, radius).
glm::vec2 Tools::getCircleBorderPosPoint(const glm::vec2& centerPos, float radius, float rot) {
    float r = rot * glm::pi<float>() / 180.0f;
    return centerPos + radius * glm::vec2(std::cos(r), std::sin(r));
}
