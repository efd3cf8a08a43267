// Runs of the built game as a child process, and what they leave behind: header-only for
// the test binaries that link the game layers (the save record's names live there).
//
//   std::string log;
//   int rc = hole::test::runCommand(exe + " --headless --data " + hole::test::quoted(data), data / "run.log", log);
//   kestle::Json save = hole::test::savedGame(data); // null when the run saved nothing
#pragma once
#include "framework/record/FileRecord.h"
#include "platform/kestle/Json.h"
#include "progress/mgrGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace hole::test {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A path as one shell word.
inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command with its standard output and error going to `logFile`; returns
// its exit code (-1 when it did not exit by itself), the log's text in `log`.
inline int runCommand(const std::string& command, const std::filesystem::path& logFile, std::string& log) {
    const int status = std::system((command + " > " + quoted(logFile) + " 2>&1").c_str());
    log = readFile(logFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace detail {
// One member of the save record a run left in its data folder, itself a JSON text: the
// record file's entry in the player prefs, `member` in that. Null when any of them is
// missing or unreadable.
inline kestle::Json savedRecordMember(const std::filesystem::path& data, const std::string& member) {
    const auto readJson = [](const std::string& text) { return kestle::Json::parse(text, nullptr, false); };
    const kestle::Json all = readJson(readFile(data / "prefs" / "playerprefs.json"));
    const std::string key = std::string("/game/") + FileRecord::RECORD_FILE_NAME;
    if (!all.is_object() || !all.contains(key) || !all[key].is_string()) return {};
    const kestle::Json record = readJson(all[key].get<std::string>());
    if (!record.is_object() || !record.contains(member) || !record[member].is_string()) return {};
    const kestle::Json value = readJson(record[member].get<std::string>());
    return value.is_discarded() ? kestle::Json{} : value;
}
} // namespace detail

// The game's save as a run left it in its data folder (the game's key of the record).
inline kestle::Json savedGame(const std::filesystem::path& data) { return detail::savedRecordMember(data, mgrGame::SAVE_KEY); }

// The item bag of that save (item id -> {amount, ...}).
inline kestle::Json savedBag(const std::filesystem::path& data) { return detail::savedRecordMember(data, "items_data"); }

// Runs `exe` headless with seed 1 for `frames` frames on the input script `script` (a
// path), with `data` as a fresh data folder; its log goes beside that folder.
inline int playInputScript(const std::string& exe, const std::filesystem::path& data, const std::string& script,
                           int frames, std::string& log) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    return runCommand(hole::test::quoted(std::filesystem::path(exe)) + " --headless --seed 1 --frames " + std::to_string(frames) + " --data " + quoted(data) +
                          " --input '" + script + "'",
                      data.parent_path() / (data.filename().string() + ".log"), log);
}

// Fails at the first of `needles` missing from `log`, or found only before the one before.
inline void expectInOrder(const std::string& log, const std::vector<std::string>& needles) {
    size_t at = 0;
    for (const auto& n : needles) {
        const size_t found = log.find(n, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << n << "\n" << log;
        at = found + n.size();
    }
}

} // namespace hole::test
