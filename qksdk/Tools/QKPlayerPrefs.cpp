#include "qksdk/Tools/QKPlayerPrefs.h"

#include "platform/kestle/Application.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

namespace QKSDK::Tools {

namespace {

const std::string kTag = "Tools/QKPlayerPrefs";

// Read on every call: the persistent folder is a setting that tests move, and the
// file is small.
nlohmann::ordered_json load() {
    auto text = QKTools::ReadAllText(QKPlayerPrefs::filePath());
    if (!text || text->empty()) return nlohmann::ordered_json::object();
    auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        QKLog::logError(kTag, "preferences file is not a JSON object, starting empty: " + QKPlayerPrefs::filePath());
        return nlohmann::ordered_json::object();
    }
    return j;
}

void save(const nlohmann::ordered_json& j) { QKTools::WriteAllText(QKPlayerPrefs::filePath(), j.dump()); }

} // namespace

std::string QKPlayerPrefs::filePath() { return kestle::Application::persistentDataPath() + "/prefs/playerprefs.json"; }

std::optional<std::string> QKPlayerPrefs::GetString(const std::string& key) {
    auto j = load();
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string QKPlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return GetString(key).value_or(def);
}

void QKPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto j = load();
    j[key] = value;
    save(j);
}

bool QKPlayerPrefs::HasKey(const std::string& key) { return load().contains(key); }

void QKPlayerPrefs::DeleteKey(const std::string& key) {
    auto j = load();
    if (j.erase(key)) save(j);
}

void QKPlayerPrefs::DeleteAll() { QKTools::DeleteFile(filePath()); }

} // namespace QKSDK::Tools
