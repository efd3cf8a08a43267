/*
 * Answers what the device is from one process-wide record of three optional strings, guarded by
 * one mutex. A getter fills its slot from the system on the first call and returns a copy, so
 * later calls read no files. The setters write the same slots, so a set value wins whether it
 * comes before or after the first read. A reset empties the slots, and the next getter asks the
 * system again.
 */
#include "platform/kestle/SystemInfo.h"

#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>

namespace kestle {
namespace {
struct Overrides {
    std::mutex mu;
    std::optional<std::string> id, model, os;
};
Overrides& ov() {
    static Overrides o;
    return o;
}

// A file that is missing or unreadable gives an empty string, which the callers below take as "no
// value" and answer with their next choice.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string s;
    std::getline(in, s);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

uint64_t fnv1a(const std::string& s, uint64_t h) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// 32 hex digits derived from the machine id and an app-specific salt, so the raw
// machine id never leaves the device through this value.
std::string systemId() {
    std::string mid = firstLine("/etc/machine-id");
    if (mid.empty()) mid = firstLine("/var/lib/dbus/machine-id");
    if (mid.empty()) mid = "unknown-machine";
    std::string salted = "hole-device:" + mid;
    uint64_t a = fnv1a(salted, 0xcbf29ce484222325ULL);
    // The second half is seeded from the first and hashes a longer text, so the two halves differ.
    uint64_t b = fnv1a(salted + ":2", a ^ 0x9e3779b97f4a7c15ULL);
    // Two zero-padded halves of 16 digits make 32 characters, plus one for the terminator.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
    return buf;
}

std::string systemModel() {
    std::string m = firstLine("/sys/devices/virtual/dmi/id/product_name");
    return m.empty() ? "Linux PC" : m;
}

std::string systemOs() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}
} // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    std::lock_guard lk(ov().mu);
    if (!ov().id) ov().id = systemId();
    return *ov().id;
}
std::string SystemInfo::deviceModel() {
    std::lock_guard lk(ov().mu);
    if (!ov().model) ov().model = systemModel();
    return *ov().model;
}
std::string SystemInfo::operatingSystem() {
    std::lock_guard lk(ov().mu);
    if (!ov().os) ov().os = systemOs();
    return *ov().os;
}
void SystemInfo::setDeviceUniqueIdentifier(std::string id) {
    std::lock_guard lk(ov().mu);
    ov().id = std::move(id);
}
void SystemInfo::setDeviceModel(std::string m) {
    std::lock_guard lk(ov().mu);
    ov().model = std::move(m);
}
void SystemInfo::setOperatingSystem(std::string os) {
    std::lock_guard lk(ov().mu);
    ov().os = std::move(os);
}
void SystemInfo::reset() {
    std::lock_guard lk(ov().mu);
    ov().id.reset();
    ov().model.reset();
    ov().os.reset();
}

} // namespace kestle
