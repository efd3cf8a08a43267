// QKPlayerPrefs: the engine's key-value preferences, as the SDK uses them: text values
// by key, kept in one JSON object file (P + "/prefs/playerprefs.json", P the persistent
// data folder). Main thread only.
//
// The file is read once (again when the persistent folder moves) and kept in memory; a
// change marks it for writing through QKFrameSaver: written whole once after the
// frame's updates, at once on pause and quit, and at once when no engine runs. Each
// write is durable: beside the file, synced to the disk, renamed over it, the folder
// synced. A failed write is tried again at the next frame.
//
// A file that cannot be read as a JSON object (torn, random bytes, an array, empty) is
// kept beside it as "playerprefs.json.corrupt.<seconds>" before anything replaces it;
// the complete text members found before the damage are kept (a torn file loses only
// its tail). A file that cannot be kept aside is never replaced: the changes stay in
// memory and the write is tried again at the next frame.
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
    // Writes a pending change now; true when the file holds every change.
    static bool Save();
    // The file the entries live in.
    static std::string filePath();
    // Tests: forget the document in memory (the next read reads the file again).
    static void resetForTests();
};

} // namespace QKSDK::Tools
