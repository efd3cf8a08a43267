#include "progress/ProgressSupport.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"

#include <unordered_map>

namespace progress::support {

namespace {
// The saved values by key. The framework's save record (FileRecord) is not built yet;
// until it is, values live in this map for the run only and are not written to disk.
std::unordered_map<std::string, std::string>& store() {
    static std::unordered_map<std::string, std::string> s;
    return s;
}
} // namespace

std::optional<std::string> readSave(const std::string& key) {
    auto it = store().find(key);
    if (it == store().end()) return std::nullopt;
    return it->second;
}

void writeSave(const std::string& key, const std::string& value) { store()[key] = value; }

void clearSaveForTests() { store().clear(); }

int64_t nowSecond() { return Tools::nowSecond(); }
bool isOneDay(int64_t a, int64_t b) { return Tools::isOneDay(a, b); }
bool isArrivedDay(int year, int month, int day) { return Tools::isArrivedDay(year, month, day); }

void post(const char* name, std::any data) { QKEventDispatcher::DispatchEvent(name, std::move(data)); }
void postNow(const char* name, const std::any& data) { QKEventDispatcher::DispatchEventImm(name, data); }

void playSound(const std::string&) {}
void toast(const std::string& text) { QKEventDispatcher::DispatchEventImm("UI_SHOW_TIP", text); }

} // namespace progress::support
