// Shared helpers of the game: wall clock and calendar tests, random numbers, tolerant
// parsing of numbers and ";"-separated lists, number and time formats, gzip and
// Base64, identifiers, local files, JSON and by-name field access, vector rotations.
//
// The wall clock (nowSecond, nowMillisecond) counts from 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar to the *local* date and time (kestle::Clock::nowLocal),
// in 100 ns ticks truncated to seconds or milliseconds. Its values are stored in the
// save record, so the epoch, the unit and the use of local time are part of the save
// format. Random numbers come from the engine's seedable source (kestle::Random).
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"

namespace kestle {
class Transform;
}

class Tools {
public:
    using Bytes = std::vector<uint8_t>;

    // ---- wall clock and calendar -----------------------------------------------
    // 100 ns ticks from 0001-01-01 00:00:00 to the Unix epoch.
    static constexpr int64_t TICKS_TO_UNIX_EPOCH = 621355968000000000LL;
    static constexpr int64_t SECONDS_TO_UNIX_EPOCH = 62135596800LL;

    // A calendar date and time of day (no time zone).
    struct DateTime {
        int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        bool operator==(const DateTime&) const = default;
    };

    // Local wall clock in 100 ns ticks since 0001-01-01 00:00.
    static int64_t nowTicks();
    static int64_t nowSecond();
    static int64_t nowMillisecond();
    // The date that lies `sec` seconds after 0001-01-01 00:00:00 (no zone conversion).
    static DateTime toDateTime(int64_t sec);
    // Inverse of toDateTime.
    static int64_t toSecond(const DateTime& dt);
    static bool isOneDay(int64_t sec1, int64_t sec2);
    // Today's local date is on or after year-month-day.
    static bool isArrivedDay(int year, int month, int day);
    // "yyyy-MM-dd HH:mm:ss" of the current local time.
    static std::string formatFullTime();
    // "00:00" for 0 or less; "m:ss"-style "{h:}mm:ss" otherwise (65 -> "01:05", 3725 -> "1:02:05").
    static std::string formatTime(int secTime);

    // ---- random numbers (inclusive bounds) ---------------------------------------
    static int random(int value);          // 1 .. value
    static float random();                 // 0 .. 1
    static int random(int min, int max);   // min .. max
    static bool randomEnable(int rate);    // percent
    static bool randomEnable(float rate);  // fraction
    static bool randomEnable(double rate) { return randomEnable(static_cast<float>(rate)); }
    // Weighted choice of an index; -1 when the weights add up to 0 or less.
    static int circleRandom(const std::vector<int>& weights);

    // A uniformly chosen element; T{} for an empty array.
    template <class T>
    static T randomFromArr(const std::vector<T>& arr) {
        if (arr.empty()) return T{};
        return arr[static_cast<size_t>(kestle::Random::range(0, static_cast<int>(arr.size())))];
    }
    // A uniformly chosen element, removed from the list when removeIt; T{} when empty.
    template <class T>
    static T randomFromArr(std::vector<T>& list, bool removeIt) {
        if (list.empty()) return T{};
        auto i = static_cast<size_t>(kestle::Random::range(0, static_cast<int>(list.size())));
        T item = list[i];
        if (removeIt) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return item;
    }
    // Fisher-Yates from the last index down to 1.
    template <class T>
    static void shuffle(std::vector<T>& data) {
        for (int i = static_cast<int>(data.size()) - 1; i >= 1; --i) {
            int j = kestle::Random::range(0, i + 1);
            std::swap(data[static_cast<size_t>(i)], data[static_cast<size_t>(j)]);
        }
    }
    // Sorts in place with `comparer` (a < b), or the natural order when absent. Not stable.
    template <class T>
    static void sort(std::vector<T>& arr, std::function<bool(const T&, const T&)> comparer = nullptr) {
        if (comparer) std::sort(arr.begin(), arr.end(), comparer);
        else std::sort(arr.begin(), arr.end());
    }

    // ---- tolerant parsing (never throws) -------------------------------------------
    static int32_t safeParseInt(std::string_view value, int32_t defaultValue = 0);
    static int64_t safeParseLong(std::string_view value, int64_t defaultValue = 0);
    static float safeParseFloat(std::string_view value, float defaultValue = 0);
    // False for "", "0" and any case of "false"; true otherwise.
    static bool safeParseBool(std::string_view value);
    // Split at every ";" (empty pieces kept); "" gives an empty list; bad pieces give 0.
    static std::vector<int32_t> safeParseIT(std::string_view value);
    static std::vector<float> safeParseFT(std::string_view value);
    static std::vector<std::string> safeParseST(std::string_view value);

    // The record read from JSON text (via its from_json), or defaultValue for empty or
    // unreadable text.
    template <class T>
    static T safeParseJson(std::string_view json, T defaultValue) {
        if (json.empty()) return defaultValue;
        try {
            return nlohmann::json::parse(json).get<T>();
        } catch (const std::exception&) {
            return defaultValue;
        }
    }
    // The record written as JSON and read back as a document. Member order is kept when
    // the record has a to_json for ordered_json; otherwise its plain to_json is used.
    template <class T>
    static nlohmann::ordered_json convertToJsonData(const T& obj) {
        if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            return nlohmann::ordered_json(obj);
        } else {
            return nlohmann::ordered_json::parse(nlohmann::json(obj).dump());
        }
    }

    // ---- formatting and encoding ---------------------------------------------------
    // Below 1000 the number itself; from 1000 the amount in thousands with one decimal
    // (cut, not rounded, always shown) and "K": 123456 -> "123.4K", 100000 -> "100.0K".
    // Empty text on failure. `Length` is not used.
    static std::string formatNumber(int64_t Num, int Length = 0);
    static float easeOutLogic(float val);
    // One gzip stream; shared with the SDK's tools. unzip* throw on data that is not gzip.
    static Bytes zipBytes(const Bytes& data);
    static Bytes unzipBytes(const Bytes& buffer);
    static Bytes zipString(std::string_view str);
    static std::string unzipString(const Bytes& buffer);
    static std::string zipBytesToBase64(const Bytes& data);
    static Bytes unzipBase64ToBytes(std::string_view str);
    // A random version-4 UUID ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case)
    // drawn from the system's secure random source.
    static std::string generateUUID();
    // 22-character short form of a UUID; throws std::invalid_argument on input that is
    // not lower-case hex in groups of three after the first two digits.
    static std::string compressUuid(std::string_view uuid);

    // ---- files ---------------------------------------------------------------------
    static bool ExistsDirectory(const std::string& path);
    static void CreateDirectory(const std::string& path);
    static void DeleteDirectory(const std::string& path);
    static bool ExistsFile(const std::string& file);
    static void DeleteFile(const std::string& file);
    // Whole text; "" when the file does not exist.
    static std::string ReadAllText(const std::string& fileName);
    static void WriteAllText(const std::string& file, const std::string& text);

    // ---- fields by name --------------------------------------------------------------
    // T describes its public static fields with `static const X* find(std::string_view)`
    // where X has a member `target`, a std::variant of pointers to the fields' types
    // (db::cop_db does). There is no other reflection.
    template <class T>
    static bool containField(std::string_view fieldName) {
        return !fieldName.empty() && T::find(fieldName) != nullptr;
    }
    // The value of the static field `fieldName` of T, or nothing for an empty name or a
    // missing field; a field that is not a V logs "getFieldValue error:..." and gives nothing.
    template <class T, class V>
    static std::optional<V> getFieldValue(std::string_view fieldName) {
        if (fieldName.empty()) return std::nullopt;
        const auto* field = T::find(fieldName);
        if (!field) return std::nullopt;
        return std::visit(
            [&](auto* p) -> std::optional<V> {
                using F = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
                if constexpr (std::is_same_v<F, V>) {
                    if (!p) return std::nullopt;
                    return *p;
                } else {
                    kestle::Log::error("getFieldValue error:field " + std::string(fieldName) + " is not of the asked type");
                    return std::nullopt;
                }
            },
            field->target);
    }

    // ---- geometry --------------------------------------------------------------------
    static glm::vec3 vector3Rotate(const glm::vec3& source, const glm::vec3& axis, float angle);
    // Turns the transform's forward and up by `angle` degrees about `axis` and returns
    // the rotation looking along the new forward with the new up; applied when `apply`.
    static glm::quat gameObjectRotateRotation(kestle::Transform& source, const glm::vec3& axis, float angle, bool apply);
    // The horizontal part of inDir, normalised, turned by `rad` radians in the x-z plane.
    static glm::vec3 rotateY(int rad, const glm::vec3& inDir);
    static glm::vec2 getCircleBorderPosPoint(const glm::vec2& centerPos, float radius, float rot);
};
