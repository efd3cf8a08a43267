// QKTools: the SDK's static utilities.
//
//   JSON     tolerant typed getters (a missing key or a wrong kind gives the default)
//   time     GetTime(format), GetTimeStamp(), timeDay, GetMondayDate
//   identity generateUUID (from OpenSSL's strong generator), device texts, random
//   encoding MD5, Base64, gzip (OpenSSL and zlib)
//   versions CompareVersion, RecordVideoTimeLimit
//   files    the SDK's two data folders and plain file reading and writing, with a check
//            that a caller-chosen file name stays inside its folder
//
// The JSON getters take any nlohmann JSON type (json or ordered_json). Number kinds
// follow the document reader the SDK was built against: an integer that fits 32 bits
// is a "32-bit" member, a larger integer is a "64-bit" member, a number with a fraction
// or an exponent is a double. The getters never convert between kinds beyond what each
// one says.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/kestle/Json.h"

namespace QKSDK::Tools {

using Bytes = std::vector<uint8_t>;

template <class J>
concept QKJsonValue = nlohmann::detail::is_basic_json<J>::value;

class QKTools {
public:
    static inline const std::string TAG = "Tools/QKTools";

    // ---- JSON getters -------------------------------------------------------------
    enum class NumberKind { None, Int32, Int64, Double };

    template <QKJsonValue J>
    static NumberKind numberKind(const J& v) {
        if (v.is_number_float()) return NumberKind::Double;
        if (v.is_number_unsigned()) {
            auto u = v.template get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return NumberKind::Int32;
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return NumberKind::Int64;
            return NumberKind::None; // beyond 64 bits: not a number kind the getters read
        }
        if (v.is_number_integer()) {
            auto i = v.template get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) return NumberKind::Int32;
            return NumberKind::Int64;
        }
        return NumberKind::None;
    }

    // The member, or null when the value is not an object or lacks the key.
    template <QKJsonValue J>
    static const J* GetJsonData(const J& value, std::string_view key) {
        if (!value.is_object()) return nullptr;
        auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    }
    // The member or the default. An absent (null) value counts as an empty object; any
    // other non-object value is refused.
    template <QKJsonValue J>
    static J GetJsonData(const J& value, std::string_view key, const J& def) {
        if (value.is_null()) return def;
        if (!value.is_object()) throw std::invalid_argument("GetJsonData: value is not a JSON object");
        auto it = value.find(key);
        return it == value.end() ? def : *it;
    }

    // The member's text trimmed at both ends; nothing when missing or not a text.
    template <QKJsonValue J>
    static std::optional<std::string> getStringValue(const J& value, std::string_view key) {
        const J* m = GetJsonData(value, key);
        if (!m || !m->is_string()) return std::nullopt;
        return trim(m->template get_ref<const std::string&>());
    }
    template <QKJsonValue J>
    static std::string getStringValue(const J& value, std::string_view key, std::string_view def) {
        auto s = getStringValue(value, key);
        return s ? *s : std::string(def);
    }

    template <QKJsonValue J>
    static bool getBoolValue(const J& value, std::string_view key, bool def) {
        const J* m = GetJsonData(value, key);
        return m && m->is_boolean() ? m->template get<bool>() : def;
    }

    // 32-bit member unchanged; a double truncated toward zero; anything else the default.
    template <QKJsonValue J>
    static int32_t getIntValue(const J& value, std::string_view key, int32_t def) {
        const J* m = GetJsonData(value, key);
        if (!m) return def;
        switch (numberKind(*m)) {
        case NumberKind::Int32: return static_cast<int32_t>(m->template get<int64_t>());
        case NumberKind::Double: return truncated<int32_t>(m->template get<double>(), def);
        default: return def;
        }
    }
    // 64-bit or 32-bit member unchanged; a double truncated toward zero.
    template <QKJsonValue J>
    static int64_t getLongValue(const J& value, std::string_view key, int64_t def) {
        const J* m = GetJsonData(value, key);
        if (!m) return def;
        switch (numberKind(*m)) {
        case NumberKind::Int32:
        case NumberKind::Int64: return m->template get<int64_t>();
        case NumberKind::Double: return truncated<int64_t>(m->template get<double>(), def);
        default: return def;
        }
    }
    // A double or a 32-bit member; a 64-bit member gives the default.
    template <QKJsonValue J>
    static double getDoubleValue(const J& value, std::string_view key, double def) {
        const J* m = GetJsonData(value, key);
        if (!m) return def;
        switch (numberKind(*m)) {
        case NumberKind::Int32: return static_cast<double>(m->template get<int64_t>());
        case NumberKind::Double: return m->template get<double>();
        default: return def;
        }
    }
    // A 32-bit member, or a text member parsed as an integer (sign and surrounding
    // white space allowed); otherwise the default.
    template <QKJsonValue J>
    static int32_t getParseIntValue(const J& value, std::string_view key, int32_t def) {
        const J* m = GetJsonData(value, key);
        if (!m) return def;
        if (numberKind(*m) == NumberKind::Int32) return static_cast<int32_t>(m->template get<int64_t>());
        if (m->is_string()) {
            auto p = parseInteger(m->template get_ref<const std::string&>());
            if (p && *p >= std::numeric_limits<int32_t>::min() && *p <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(*p);
        }
        return def;
    }
    template <QKJsonValue J>
    static int64_t getParseLongValue(const J& value, std::string_view key, int64_t def) {
        const J* m = GetJsonData(value, key);
        if (!m) return def;
        auto kind = numberKind(*m);
        if (kind == NumberKind::Int32 || kind == NumberKind::Int64) return m->template get<int64_t>();
        if (m->is_string()) {
            auto p = parseInteger(m->template get_ref<const std::string&>());
            if (p) return *p;
        }
        return def;
    }

    static std::string getStringValueForDic(const std::map<std::string, std::string>& dic, const std::string& key,
                                            std::string_view def) {
        auto it = dic.find(key);
        return it == dic.end() ? std::string(def) : it->second;
    }
    static std::string getStringValueForDic(const std::unordered_map<std::string, std::string>& dic,
                                            const std::string& key, std::string_view def) {
        auto it = dic.find(key);
        return it == dic.end() ? std::string(def) : it->second;
    }

    static nlohmann::ordered_json GetDefaultJsonObject() { return nlohmann::ordered_json::object(); }
    static nlohmann::ordered_json GetDefaultJsonArray() { return nlohmann::ordered_json::array(); }

    // Loads and parses the built-in text resource `name` (looked up under
    // <assets>/Resources/ as name, name.json or name.txt). Missing: logs an error and
    // gives nothing; a text that is not JSON throws.
    static std::optional<nlohmann::ordered_json> Readjson(const std::string& name);

    // Every distinct text at any depth that begins with "http", in document order.
    template <QKJsonValue J>
    static std::vector<std::string> GetConfigUrl(const J& value) {
        std::vector<std::string> out;
        collectUrls(value, out);
        return out;
    }

    // A copy of a plain record. C++ records copy by value; a shared record gets a new
    // object of its own.
    template <class T>
    static T DeepCopy(const T& obj) { return obj; }
    template <class T>
    static std::shared_ptr<T> DeepCopy(const std::shared_ptr<T>& obj) {
        return obj ? std::make_shared<T>(*obj) : nullptr;
    }

    // ---- time ---------------------------------------------------------------------
    using time_point = std::chrono::system_clock::time_point;

    // The local time now in a .NET-style custom format ("yyyy/MM/dd-HH:mm:ss"; the
    // letters y M d H h m s f t are fields, text in quotes and everything else is
    // copied). An empty format gives the general form "MM/dd/yyyy HH:mm:ss".
    static std::string GetTime(std::string_view format = "");
    // The same formatting of a given local time point.
    static std::string FormatTime(time_point local, std::string_view format);
    // Milliseconds since 1970-01-01 00:00 UTC.
    static int64_t GetTimeStamp();
    // The stamp of 00:00 UTC of the same UTC day.
    static int64_t timeDay(int64_t stampMs);
    // The same time of day on the Monday of that week (weeks run Monday to Sunday).
    static time_point GetMondayDate(time_point t);

    // ---- device and identity ------------------------------------------------------
    static std::string DeviceUniqueIdentifier();
    static std::string CurrentDeviceModel();
    static std::string OperatingSystem();
    // A version-4 style identifier "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" whose digits
    // come from a cryptographically strong generator.
    static std::string generateUUID();
    static int Px2Dp(int px);
    static bool IsLandscape();

    // The engine's (seedable) generator.
    static float random();
    static int random(int n);            // 1..n
    static int random(int min, int max); // min..max-1

    // ---- encodings ----------------------------------------------------------------
    static std::string MD5(std::string_view text);
    static std::string Base64Encode(std::string_view text);
    static std::string Base64EncodeBytes(const Bytes& bytes);
    // Throws std::invalid_argument on text that is not Base64.
    static std::string Base64Decode(std::string_view text);
    static Bytes Base64DecodeBytes(std::string_view text);
    static Bytes GzipCompress(const Bytes& bytes);
    // Throws std::runtime_error on a damaged stream.
    static Bytes GzipDecompress(const Bytes& bytes);
    // Text forms: Base64 of the gzip stream of the UTF-8 bytes, and back.
    static std::string GzipCompress(std::string_view text);
    static std::string GzipDecompress(std::string_view base64);

    // ---- versions -----------------------------------------------------------------
    // 1, 0 or -1; pieces split at "." and padded with "0"; a non-numeric piece throws.
    static int CompareVersion(std::string_view first, std::string_view second);
    // {"isConform", "msg"} for a recording of `duration` against a limits object of the
    // form {type or "*": {"min", "max"}}.
    static nlohmann::ordered_json RecordVideoTimeLimit(const nlohmann::ordered_json& limits, std::string_view type,
                                                       int64_t duration);
    // The same against the SDK configuration's "t_sdk_record_duration_limit_object".
    static nlohmann::ordered_json RecordVideoTimeLimit(std::string_view type, int64_t duration);

    // ---- files --------------------------------------------------------------------
    static std::string getCacheQKSDKPath(std::string_view key);
    static std::string getCacheQKSDKPath();
    static std::string getCacheGamePath(std::string_view file);
    static std::string getCacheGamePath();

    // True when `name` is a relative name that stays inside its folder: not empty, not
    // absolute, no ".." piece, no NUL.
    static bool IsSafeFileName(std::string_view name);
    // folder + name when the name is safe; otherwise logs an error (tag `tag`) and gives
    // nothing. `folder` ends with "/".
    static std::optional<std::string> SafeJoin(const std::string& folder, std::string_view name,
                                               std::string_view tag = TAG);

    static std::optional<std::string> ReadAllText(const std::string& path);
    // Writes replace the whole file atomically: the bytes go to a temporary file beside
    // it ("<name>.tmp<pid>_<serial>") that is then renamed over it, so a reader sees the
    // old file or the new one, never a torn one. `durable` also syncs the temporary file
    // to the disk before the rename, so a power cut right after cannot leave an empty
    // file in its place (for the game's save files). Failures throw.
    static void WriteAllText(const std::string& path, std::string_view text, bool durable = false);
    static std::optional<Bytes> ReadAllBytes(const std::string& path);
    static void WriteAllBytes(const std::string& path, const Bytes& bytes, bool durable = false);
    // A write killed midway leaves its temporary file behind. Removes those below
    // `folder` (recursively) that another process left, never this process's own, which
    // may be in flight; the number removed. A missing folder removes nothing.
    static int ClearStaleTemporaries(const std::string& folder);
    // The pid of a write temporary's name ("<name>.tmp<pid>_<serial>"), or -1.
    static long WriteTemporaryPid(std::string_view fileName);
    static void DeleteFile(const std::string& path);
    static void DeleteDirectory(const std::string& path);

    // ---- game input gate -----------------------------------------------------------
    // Switch the game's own UI input off while an SDK window is shown, and on again.
    // Every failure is swallowed.
    static void DisableGameEvent();
    static void EnableGameEvent();

    // ---- helpers ------------------------------------------------------------------
    static std::string trim(std::string_view s);
    // Whole-text integer with optional sign and surrounding white space.
    static std::optional<int64_t> parseInteger(std::string_view s);

private:
    template <class I>
    static I truncated(double d, I def) {
        // Out-of-range or not-a-number doubles have no integer value: the default.
        if (!(d > static_cast<double>(std::numeric_limits<I>::min()) - 1.0 &&
              d < static_cast<double>(std::numeric_limits<I>::max()) + 1.0))
            return def;
        return static_cast<I>(d);
    }

    template <QKJsonValue J>
    static void collectUrls(const J& v, std::vector<std::string>& out) {
        if (v.is_string()) {
            const auto& s = v.template get_ref<const std::string&>();
            if (s.rfind("http", 0) == 0 && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        } else if (v.is_object() || v.is_array()) {
            for (const auto& child : v) collectUrls(child, out);
        }
    }
};

} // namespace QKSDK::Tools
