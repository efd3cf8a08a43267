// QKTools: JSON resources, time, device identity, random numbers, versions and files.
// The encodings (MD5, Base64, gzip) are in QKToolsCodec.cpp.
#include "qksdk/Tools/QKTools.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Random.h"
#include "platform/wexa/Root.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Tools/QKLog.h"

#include <openssl/rand.h>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace QKSDK::Tools {

// ---- helpers ------------------------------------------------------------------------

std::string QKTools::trim(std::string_view s) {
    constexpr std::string_view ws = " \t\n\r\f\v";
    auto b = s.find_first_not_of(ws);
    // Leaves early for empty or all-blank text, since substr with a start of npos would throw
    // std::out_of_range.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

// Trims, strips one sign, reads the digits as unsigned and applies the sign last. " -42 " becomes
// "-42", then the magnitude 42, then -42.
std::optional<int64_t> QKTools::parseInteger(std::string_view s) {
    std::string t = trim(s);
    std::string_view v = t;
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // Refuses "", a lone "+" and doubled signs such as "+-5", because only one sign was removed
    // above.
    if (v.empty() || v.front() < '0' || v.front() > '9') return std::nullopt;
    // Parse the magnitude as unsigned so that the most negative value is reachable.
    uint64_t mag = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), mag);
    // The whole text must be used up: "12a" stops before the "a" and is refused, and a magnitude
    // beyond 64 unsigned bits sets ec.
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    constexpr uint64_t maxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative) {
        if (mag > maxPos + 1) return std::nullopt;
        // "-9223372036854775808" has the magnitude maxPos + 1, which does not fit int64_t, so the
        // minimum is returned directly instead of negating a cast.
        return mag == maxPos + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(mag);
    }
    if (mag > maxPos) return std::nullopt;
    return static_cast<int64_t>(mag);
}

// ---- JSON resources ---------------------------------------------------------------

std::optional<nlohmann::ordered_json> QKTools::Readjson(const std::string& name) {
    std::string folder = kestle::Application::assetsPath() + "/Resources/";
    // A refused name ends in the same error log and empty result as a missing file.
    if (IsSafeFileName(name)) {
        // The name is tried as given first, so a file without an added extension wins over
        // name.json, and that one over name.txt.
        for (const char* ext : {"", ".json", ".txt"}) {
            std::string path = folder + name + ext;
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) continue;
            auto text = ReadAllText(path);
            if (text) return nlohmann::ordered_json::parse(*text);
        }
    }
    QKLog::logError(TAG, "Readjson 找不到" + name + "文件，请先编译资源.");
    return std::nullopt;
}

// ---- time -------------------------------------------------------------------------

namespace {
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthsLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by weekday::c_encoding(), which counts from Sunday as 0; both day tables must keep this
// order.
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDaysLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Pads with zeros on the left but never cuts: padded(7, 2) gives "07" and padded(2024, 3) gives
// "2024".
std::string padded(int64_t v, size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}
} // namespace

// Walks the format once and turns each run of one letter into a field, the run's length choosing
// the width or the name form. For 5 March 2024, "d MMM yy" gives "5 Mar 24".
std::string QKTools::FormatTime(time_point local, std::string_view format) {
    using namespace std::chrono;
    if (format.empty()) format = "MM/dd/yyyy HH:mm:ss";
    // floor instead of a truncating cast keeps the time of day non-negative for points before
    // 1970.
    auto dayPoint = floor<days>(local);
    year_month_day ymd{dayPoint};
    hh_mm_ss hms{floor<microseconds>(local - dayPoint)};
    int year = static_cast<int>(ymd.year());
    unsigned month = static_cast<unsigned>(ymd.month());
    unsigned day = static_cast<unsigned>(ymd.day());
    unsigned wday = weekday{dayPoint}.c_encoding();
    int hour = static_cast<int>(hms.hours().count());
    int minute = static_cast<int>(hms.minutes().count());
    int second = static_cast<int>(hms.seconds().count());
    int64_t micros = hms.subseconds().count();

    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        switch (c) {
        case 'y':
            // One or two letters give the year within its century, so 2005 is "5" for "y" and "05"
            // for "yy"; longer runs give the whole year padded to the run's length.
            if (n <= 2) out += padded(year % 100, n);
            else out += padded(year, n);
            break;
        case 'M':
            if (n <= 2) out += padded(month, n);
            else out += n == 3 ? kMonthsShort[month - 1] : kMonthsLong[month - 1];
            break;
        case 'd':
            if (n <= 2) out += padded(day, n);
            else out += n == 3 ? kDaysShort[wday] : kDaysLong[wday];
            break;
        case 'H': out += padded(hour, std::min<size_t>(n, 2)); break;
        // Twelve-hour clock: hours 0 and 12 both show as 12, and 13 shows as 1.
        case 'h': out += padded(hour % 12 == 0 ? 12 : hour % 12, std::min<size_t>(n, 2)); break;
        case 'm': out += padded(minute, std::min<size_t>(n, 2)); break;
        case 's': out += padded(second, std::min<size_t>(n, 2)); break;
        case 'f':
        // The fraction is built as seven digits and then cut, not rounded: 123456 microseconds
        // become "1234560", and "fff" gives "123".
        case 'F': out += padded(micros * 10, 7).substr(0, std::min<size_t>(n, 7)); break;
        // A single t keeps just the first letter, "A" or "P".
        case 't': out += std::string(hour < 12 ? "AM" : "PM").substr(0, std::min<size_t>(n, 2)); break;
        case '\'':
        case '"': {
            // Quoted literal text, copied without its quotes.
            size_t end = format.find(c, i + 1);
            // A quote that is never closed takes the rest of the format as literal text.
            if (end == std::string_view::npos) end = format.size();
            out += format.substr(i + 1, end - i - 1);
            // Moves past the closing quote by itself and skips the common step below, because the
            // run length n says nothing about the quoted text; "''" has n = 2 but is an empty
            // literal.
            i = std::min(end + 1, format.size());
            continue;
        }
        // Copies the next character even if it is a field letter, so "\\d" in the format gives
        // "d". A backslash at the very end adds nothing.
        case '\\':
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            continue;
        default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

std::string QKTools::GetTime(std::string_view format) { return FormatTime(kestle::Clock::nowLocal(), format); }

int64_t QKTools::GetTimeStamp() { return kestle::Clock::unixMillis(); }

int64_t QKTools::timeDay(int64_t stampMs) {
    constexpr int64_t dayMs = 86'400'000;
    // Integer division truncates toward zero, so the stamp -1 gives q = 0 with remainder -1 and is
    // then lowered to -1, the day starting at -86,400,000. The stamp 90,000,000 gives q = 1 and
    // needs no correction.
    int64_t q = stampMs / dayMs;
    if (stampMs % dayMs < 0) --q; // floor for stamps before 1970
    return q * dayMs;
}

QKTools::time_point QKTools::GetMondayDate(time_point t) {
    using namespace std::chrono;
    auto dayPoint = floor<days>(t);
    unsigned iso = weekday{dayPoint}.iso_encoding(); // Monday 1 .. Sunday 7
    // Steps back from the full time point, not from dayPoint, which keeps the time of day. A
    // Wednesday (3) goes back two days, a Sunday (7) six, a Monday none.
    return t - days{iso - 1};
}

// ---- device and identity ------------------------------------------------------------

std::string QKTools::DeviceUniqueIdentifier() {
    // A headless host has no device id of its own: derive a stable one from the
    // machine id, so that it is the same on every run and reveals nothing of it.
    static const std::string id = [] {
        // The first file with non-blank text decides. Trimming before hashing keeps a trailing
        // newline from changing the id. If ReadAllText throws, the static stays uninitialized and
        // the next call tries again.
        for (const char* p : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            auto text = ReadAllText(p);
            if (text && !trim(*text).empty()) return MD5(trim(*text));
        }
        // A fixed text, so hosts without a usable machine id all share one identifier.
        return MD5("hole-headless-device");
    }();
    return id;
}

std::string QKTools::CurrentDeviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string("PC ") + u.machine;
}

std::string QKTools::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string QKTools::generateUUID() {
    static constexpr std::string_view templ = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    static constexpr char hex[] = "0123456789abcdef";
    // One random byte per template character; just the low four bits are used, and the bytes
    // falling on fixed characters are ignored.
    unsigned char buf[templ.size()];
    // Ids identify users and keys: they come from OpenSSL's strong generator, never from
    // a clock-seeded one. A generator failure is an error, not a reason to fall back.
    if (RAND_bytes(buf, static_cast<int>(sizeof buf)) != 1) throw std::runtime_error("generateUUID: no random source");
    std::string out(templ);
    for (size_t i = 0; i < templ.size(); ++i) {
        // An x takes any hex digit. A y takes two random bits with the top bit set, giving 8, 9, a
        // or b: digit 7 becomes 3 | 8 = 11, "b". The hyphens and the 4 stay as the template has
        // them.
        int digit = buf[i] & 15;
        if (templ[i] == 'x') out[i] = hex[digit];
        else if (templ[i] == 'y') out[i] = hex[(digit & 3) | 8];
    }
    return out;
}

// Scales against a base of 160 dpi and drops the fraction: 100 px at 320 dpi are 50 dp. Without a
// usable dpi the pixel count comes back unchanged.
int QKTools::Px2Dp(int px) {
    float dpi = kestle::Screen::dpi();
    if (dpi <= 0) return px;
    return static_cast<int>(static_cast<double>(px) * 160.0 / dpi);
}

bool QKTools::IsLandscape() {
    auto o = kestle::Screen::orientation();
    return o == kestle::ScreenOrientation::LandscapeLeft || o == kestle::ScreenOrientation::LandscapeRight;
}

float QKTools::random() { return kestle::Random::value(); }
// The upper bound of range is exclusive, so n + 1 lets n itself come out.
int QKTools::random(int n) { return kestle::Random::range(1, n + 1); }
int QKTools::random(int min, int max) { return kestle::Random::range(min, max); }

// ---- game input gate ----------------------------------------------------------------

namespace {
// Does nothing when there is no root. No count of nested calls is kept here: every call passes on
// its own plain on or off.
void setGameInputBlocked(bool blocked) {
    try {
        // The UI library's stage root drives the game's UI input.
        if (auto root = wexa::Root::instPtr()) root->setInputBlocked(blocked);
    } catch (...) {
    }
}
} // namespace

void QKTools::DisableGameEvent() { setGameInputBlocked(true); }
void QKTools::EnableGameEvent() { setGameInputBlocked(false); }

// ---- versions -----------------------------------------------------------------------

namespace {
// Keeps empty pieces and returns at least one: "1..2" gives "1", "", "2", and "" gives a single
// empty piece. versionPiece then refuses the empty ones.
std::vector<std::string> splitDots(std::string_view s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        out.emplace_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}
// Throws on an empty piece and on a number outside 32 bits as well as on other text; signs and
// surrounding blanks pass, as parseInteger allows them.
int32_t versionPiece(const std::string& piece) {
    auto v = QKTools::parseInteger(piece);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument("CompareVersion: not a number: \"" + piece + "\"");
    return static_cast<int32_t>(*v);
}
} // namespace

// Compares piece by piece as numbers, so "1.10" is greater than "1.9", and "1.2" equals "1.2.0"
// after padding.
int QKTools::CompareVersion(std::string_view first, std::string_view second) {
    auto a = splitDots(first);
    auto b = splitDots(second);
    size_t n = std::max(a.size(), b.size());
    a.resize(n, "0");
    b.resize(n, "0");
    // Pieces are parsed only up to the first difference: "2.x" against "1.0" returns 1 without
    // looking at the "x", while "1.x" against "1.0" throws.
    for (size_t i = 0; i < n; ++i) {
        int32_t x = versionPiece(a[i]);
        int32_t y = versionPiece(b[i]);
        if (x > y) return 1;
        if (x < y) return -1;
    }
    return 0;
}

nlohmann::ordered_json QKTools::RecordVideoTimeLimit(const nlohmann::ordered_json& limits, std::string_view type,
                                                     int64_t duration) {
    // The rule for the type replaces the "*" rule whole and is not merged with it. A type rule
    // with only a min therefore gets the built-in max of 10000, even if "*" names another.
    nlohmann::ordered_json rule = nlohmann::ordered_json::object();
    if (const auto* m = GetJsonData(limits, type)) rule = *m;
    else if (const auto* any = GetJsonData(limits, "*")) rule = *any;
    int32_t min = getIntValue(rule, "min", 0);
    int32_t max = getIntValue(rule, "max", 10000);
    // Both bounds are inclusive: with min 3 and max 60, durations of 3 and 60 conform, while 2 and
    // 61 do not.
    if (duration < min) return {{"isConform", false}, {"msg", "录屏时间少于" + std::to_string(min) + "秒"}};
    if (duration > max) return {{"isConform", false}, {"msg", "录屏时间大于" + std::to_string(max) + "秒"}};
    return {{"isConform", true}, {"msg", ""}};
}

nlohmann::ordered_json QKTools::RecordVideoTimeLimit(std::string_view type, int64_t duration) {
    auto limits = Base::QKConfig::GetJsonData("t_sdk_record_duration_limit_object");
    // Without a configured object a null value is passed, in which neither lookup finds a rule, so
    // the defaults 0 and 10000 apply.
    return RecordVideoTimeLimit(limits ? nlohmann::ordered_json(*limits) : nlohmann::ordered_json(), type, duration);
}

// ---- files --------------------------------------------------------------------------

std::string QKTools::getCacheQKSDKPath(std::string_view key) { return getCacheQKSDKPath() + std::string(key); }
// The trailing slash is needed: the overload with a key appends to this text directly, as SafeJoin
// does with its folder.
std::string QKTools::getCacheQKSDKPath() { return kestle::Application::persistentDataPath() + "/qksdk/"; }
std::string QKTools::getCacheGamePath(std::string_view file) { return getCacheGamePath() + std::string(file); }
std::string QKTools::getCacheGamePath() { return kestle::Application::persistentDataPath() + "/game/"; }

// Works on the text alone and never asks the file system, so it also serves names of files that do
// not exist yet.
bool QKTools::IsSafeFileName(std::string_view name) {
    // A NUL inside the name would end the path early once it is handed to the system as a C
    // string.
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false; // drive letter
    size_t start = 0;
    while (start <= name.size()) {
        // Both slash kinds separate pieces, whatever the platform. Only a piece that is exactly
        // ".." is refused: "a/../b" fails, while "v1..2.txt" passes.
        size_t sep = name.find_first_of("/\\", start);
        auto piece = name.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start);
        if (piece == "..") return false;
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return true;
}

std::optional<std::string> QKTools::SafeJoin(const std::string& folder, std::string_view name, std::string_view tag) {
    if (!IsSafeFileName(name)) {
        QKLog::logError(tag, "refused file name outside its folder: \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    return folder + std::string(name);
}

// A missing path, or one that is not a regular file, gives nothing, whereas a file that exists but
// cannot be opened throws. Callers can thus tell "no file yet" from a real failure.
std::optional<std::string> QKTools::ReadAllText(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    // For an empty file this inserts nothing and sets failbit on ss, yet str() still returns an
    // empty text, not a failure.
    ss << in.rdbuf();
    return ss.str();
}

namespace {
// Writes beside the target and renames over it, so a crash or a full disk in the middle
// of a write leaves the previous file whole instead of a truncated one. A durable write
// syncs the file before the rename and the folder after it. The temporary
// name is unique per call: two threads saving the same file never share one.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + folder.string() + ": " + std::strerror(errno));
    const int synced = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (synced != 0) throw std::runtime_error("fsync failed: " + folder.string() + ": " + std::strerror(err));
}

// Creates missing parent folders, fills the temporary, then renames it over the target. Failures
// up to and including the rename throw and leave the old file in place; if the folder sync after
// it throws, the new content is already visible under the name.
void writeBytes(const std::string& path, const char* data, size_t size, bool durable) {
    static std::atomic<unsigned> serial{0};
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    fs::path tmp = p;
    // "save.json" becomes for example "save.json.tmp1234_0". WriteTemporaryPid reads this form
    // back, so the two must change together.
    tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    // Cleans up and always throws, so the code after a call to it is not reached. errno is read
    // first because close and remove can change it.
    auto fail = [&](const char* step) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw std::runtime_error(std::string(step) + " failed: " + path + ": " + std::strerror(err));
    };
    // write may take fewer bytes than asked, so the loop moves on by what was taken. With size 0
    // it is skipped and an empty file results.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // Interrupted by a signal before any byte was written: the same range is tried again.
            if (errno == EINTR) continue;
            fail("write");
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename makes it the file.
    if (durable && ::fsync(fd) != 0) fail("fsync");
    // close can be the first to report a failed write, so its result counts before the rename.
    const int closed = ::close(fd);
    // Marks the descriptor as given up even if close failed, so that fail() does not close it a
    // second time and hit a number another thread may have been given meanwhile.
    fd = -1;
    if (closed != 0) fail("write");
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw std::runtime_error("write failed: " + path + ": " + ec.message());
    }
    // The rename itself reaches the disk with the folder's entry.
    if (durable) syncFolder(p.has_parent_path() ? p.parent_path() : fs::path("."));
}
} // namespace

void QKTools::WriteAllText(const std::string& path, std::string_view text, bool durable) {
    writeBytes(path, text.data(), text.size(), durable);
}

long QKTools::WriteTemporaryPid(std::string_view name) {
    // The last ".tmp" counts, so a target whose own name contains ".tmp" is still read correctly.
    // At position 0 there would be no target name in front of it.
    const size_t at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0) return -1;
    std::string_view rest = name.substr(at + 4);
    // "save.json.tmp1234_7" leaves "1234_7": the underscore is at 4, the pid is "1234" and the
    // serial "7". Both halves must be non-empty and all digits.
    const size_t us = rest.find('_');
    if (us == 0 || us == std::string_view::npos || us + 1 == rest.size()) return -1;
    auto digits = [](std::string_view d) {
        return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string_view pid = rest.substr(0, us), serial = rest.substr(us + 1);
    // Nine digits at most, so the value is at most 999,999,999 and fits a long of any width; the
    // from_chars result below needs no check for that reason.
    if (!digits(pid) || !digits(serial) || pid.size() > 9) return -1;
    long value = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    return value;
}

int QKTools::ClearStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    const long self = static_cast<long>(::getpid());
    // Paths are collected first and removed after the walk, so the folders do not change under the
    // iterator.
    std::vector<fs::path> stale;
    // An error while walking ends the loop without throwing; what was found up to then is still
    // removed.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const long pid = WriteTemporaryPid(it->path().filename().string());
        if (pid >= 0 && pid != self) stale.push_back(it->path());
    }
    int removed = 0;
    for (const auto& p : stale) {
        std::error_code removeEc;
        // Counts real removals only: a file already gone, or one that cannot be removed, is passed
        // over quietly.
        if (fs::remove(p, removeEc)) ++removed;
    }
    return removed;
}

std::optional<Bytes> QKTools::ReadAllBytes(const std::string& path) {
    auto text = ReadAllText(path);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

void QKTools::WriteAllBytes(const std::string& path, const Bytes& bytes, bool durable) {
    writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), durable);
}

void QKTools::DeleteFile(const std::string& path) {
    std::error_code ec;
    // is_regular_file follows links, so the second test is what catches a dangling link; remove
    // then deletes the link itself and not its target. A missing path is ignored, but a failed
    // removal throws.
    if (fs::is_regular_file(path, ec) || fs::is_symlink(path, ec)) fs::remove(path);
}

void QKTools::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    // A path that is missing or is no folder is left alone. Errors during the recursive removal
    // throw, possibly with part of the tree already gone.
    if (fs::is_directory(path, ec)) fs::remove_all(path);
}

} // namespace QKSDK::Tools
