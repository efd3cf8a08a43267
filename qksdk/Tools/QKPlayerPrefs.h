// QKPlayerPrefs: the engine's key-value preferences, as the SDK uses them: text values
// by key, kept in one JSON file (P + "/prefs/playerprefs.json", P the persistent data
// folder) and written through on every change. Main thread only.
//
// The engine layer has no preferences store of its own; this is the one the SDK's
// storage clearing and a channel module's storage back end work on.
#pragma once
#include <optional>
#include <string>

namespace QKSDK::Tools {

class QKPlayerPrefs {
public:
    static std::optional<std::string> GetString(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // The file the entries live in.
    static std::string filePath();
};

} // namespace QKSDK::Tools
