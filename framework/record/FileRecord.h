// The save record: one process-wide map from text keys to text values, stored as one
// JSON object in the file "record_zeph903" through the file interface of the SDK
// middleware (QKSDK::Reflecter::QKSdkMiddleware).
//
//   FileRecord::init([](bool) { ... });          // reads the record, starts the 0.5 s tick
//   FileRecord::setData("mgrGame", json);        // written within 0.5 s
//   auto v = FileRecord::getData("bAgree");      // std::nullopt when never set
//
// File format: a JSON object of string (or null) members. "__version__" must be "1" or
// the record is set aside at the next start; "__age__" counts setData calls;
// "__files__" lists side files written with setDataToFile, ";"-separated. New records
// start "__age__", "__version__", "__files__"; owners' keys follow as first set.
//
// Writing never loses a saved value:
//   - each save is one atomic, durable replace of the record file by the storage layer
//     (written beside, synced, renamed over it): the old record or the new one, whole;
//   - older versions wrote a copy to "record_zeph903.tmp" first: at start a missing or
//     damaged record file falls back to an intact copy there, a newer copy (higher
//     "__age__") wins, and the copy is deleted after the next successful save;
//   - a write that throws (a full disk) is logged and retried at each tick until one
//     succeeds; onApplicationPause(true) and onApplicationQuit() write at once (after the
//     game's documents marked for the frame's end, before the storage under the record);
//   - a record that cannot be read as JSON is kept as "record_zeph903.corrupt.<seconds>",
//     one of another "__version__" as "record_zeph903.version.<seconds>" (unless cleared
//     by deletAllData), before a new record replaces it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/utils/Callbacks.h"

class FileRecord {
public:
    static constexpr const char* RECORD_FILE_NAME = "record_zeph903";
    static constexpr const char* RECORD_VERSION_KEY = "__version__";
    static constexpr const char* RECORD_AGE_KEY = "__age__";
    static constexpr const char* RECORD_FILES_KEY = "__files__";
    static constexpr const char* RECORD_VERSION = "1";
    static constexpr float WRITE_INTERVAL = 0.5f;

    // The text-file operations the record needs. writeFile reports failure by throwing.
    // readFile hands std::nullopt (or "") for a missing file to its callback.
    struct FileInterface {
        std::function<void(const std::string& file, std::function<void(std::optional<std::string>)> callback)> readFile;
        std::function<void(const std::string& file, const std::string& text)> writeFile;
        std::function<void(const std::string& file)> deleteFile;
    };
    // The SDK middleware's file interface (the default).
    static FileInterface middlewareFiles();
    // Tests: another file interface (failure injection). An empty one restores the default.
    static void setFileInterface(FileInterface files);

    static void init(SuccessCallback callback);
    static std::optional<std::string> getData(const std::string& key);
    static void setData(const std::string& key, const std::string& value);
    static void markFlush();
    // Writes now; true when the record reached storage intact.
    static bool flush();
    static void setDataToFile(const std::string& file, const std::string& value);
    static void getDataFromFile(const std::string& file, std::function<void(std::string)> callback);
    static void deletAllData(bool clear);
    static void resetRecord();
    static void deletFileData();

    // Write at once when the app goes to the background or quits.
    static void onApplicationPause(bool paused);
    static void onApplicationQuit();

    static const std::string& RECORD_DATA_FILE();
    static bool needFlush();
    static bool writeEnable();
    // The record as it would be written.
    static std::string recordText();

    // Tests: back to the state before init (no record, default file interface).
    static void reset();

private:
    static void readRecord(const std::optional<std::string>& text);
    static void writeTick();
    static bool writeRecord(const std::string& text);
};
