// Save record: reading with recovery, the 0.5 s write tick, one atomic replace per save.
#include "framework/record/FileRecord.h"

#include <exception>

#include "framework/utils/Tools.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Timers.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Tools/QKFrameSaver.h"
#include "qksdk/Tools/QKStorageManager.h"

namespace {

using ordered_json = nlohmann::ordered_json;

// Lives on the persistent object "FileRecord": writes the record at once when the app
// goes to the background, and when the engine shuts down (quit).
class FileRecordSaver : public kestle::Behaviour {
public:
    void onAppPause(bool paused) override { FileRecord::onApplicationPause(paused); }
    void onRemoved() override { FileRecord::onApplicationQuit(); }
};

struct State {
    std::string recordFile;
    ordered_json record;       // null before init / after a failed start
    bool hasRecord = false;
    bool bNeedFlush = false;
    bool writeEnable = true;
    FileRecord::FileInterface files;
    wexa::Timers::Id tickId = 0;
    kestle::Handle<kestle::Object> saver;
    bool legacyTmp = false; // an older version's temporary copy is still there
};

State& S() {
    static State s;
    return s;
}

FileRecord::FileInterface& files() {
    auto& f = S().files;
    if (!f.readFile || !f.writeFile || !f.deleteFile) f = FileRecord::middlewareFiles();
    return f;
}

std::string tmpName() { return S().recordFile + ".tmp"; }

std::string exceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Reads a file through the interface; nullopt when it does not answer at once.
std::optional<std::string> readNow(const std::string& file) {
    std::optional<std::string> out;
    bool answered = false;
    try {
        files().readFile(file, [&](std::optional<std::string> text) {
            answered = true;
            out = text ? std::move(text) : std::string();
        });
    } catch (...) {
        kestle::Log::error("FileRecord read " + file + " failed: " + exceptionText());
        return std::nullopt;
    }
    return answered ? out : std::nullopt;
}

// The text as a map of text values; throws on anything else.
ordered_json decode(const std::string& text) {
    ordered_json j = ordered_json::parse(text);
    if (!j.is_object()) throw std::runtime_error("the record is not a JSON object");
    for (auto& [k, v] : j.items()) {
        if (v.is_string() || v.is_null()) continue;
        if (v.is_number() || v.is_boolean()) {
            v = v.dump();
            continue;
        }
        throw std::runtime_error("member \"" + k + "\" is not a text");
    }
    return j;
}

std::string versionOf(const ordered_json& j) {
    auto it = j.find(FileRecord::RECORD_VERSION_KEY);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// The version deletAllData leaves: no start accepts it, so the next start resets.
std::string wipedVersion() { return std::string(FileRecord::RECORD_VERSION) + std::to_string(123698745); }

// Keeps a record that is about to be replaced under a name of its own,
// "record_zeph903.<why>.<seconds>".
void keepAside(const char* why, const std::string& text, const char* kept) {
    const std::string aside = S().recordFile + "." + why + "." + std::to_string(Tools::nowSecond());
    try {
        files().writeFile(aside, text);
        kestle::Log::warning(std::string("FileRecord._readRecord ") + kept + aside);
    } catch (...) {
        kestle::Log::error("FileRecord keeping the old record as " + aside + " failed: " + exceptionText());
    }
}

bool isCurrentVersion(const ordered_json& j) { return versionOf(j) == FileRecord::RECORD_VERSION; }

int64_t ageOf(const ordered_json& j) {
    auto it = j.find(FileRecord::RECORD_AGE_KEY);
    if (it == j.end() || !it->is_string()) return 0;
    return Tools::safeParseLong(it->get<std::string>(), 0);
}

std::string filesOf(const ordered_json& j) {
    auto it = j.find(FileRecord::RECORD_FILES_KEY);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

} // namespace

FileRecord::FileInterface FileRecord::middlewareFiles() {
    using QKSDK::Reflecter::QKSdkMiddleware;
    FileInterface f;
    f.readFile = [](const std::string& file, std::function<void(std::optional<std::string>)> cb) {
        QKSdkMiddleware::readFile(file, QKSDK::Reflecter::ReadTextCallback([cb](std::optional<std::string> text) {
            if (cb) cb(std::move(text));
        }));
    };
    f.writeFile = [](const std::string& file, const std::string& text) { QKSdkMiddleware::writeFile(file, text); };
    f.deleteFile = [](const std::string& file) { QKSdkMiddleware::deleteFile(file); };
    return f;
}

void FileRecord::setFileInterface(FileInterface f) { S().files = std::move(f); }

const std::string& FileRecord::RECORD_DATA_FILE() { return S().recordFile; }
bool FileRecord::needFlush() { return S().bNeedFlush; }
bool FileRecord::writeEnable() { return S().writeEnable; }

void FileRecord::reset() {
    auto& s = S();
    if (s.tickId) wexa::Timers::inst().remove(s.tickId);
    s = State{};
    QKSDK::Tools::QKStorageManager::onDataCleared = nullptr;
}

void FileRecord::init(SuccessCallback callback) {
    auto& s = S();
    s.recordFile = RECORD_FILE_NAME;
    kestle::Log::info("rp" + s.recordFile);
    // When the SDK wipes its storage, the record in memory goes too; otherwise the next
    // tick would write the old save straight back.
    QKSDK::Tools::QKStorageManager::onDataCleared = [] { deletAllData(true); };
    // The bridges answer at once; the callback form also serves one that answers later.
    auto answered = std::make_shared<bool>(false);
    std::function<void(std::optional<std::string>)> onText = [callback, answered](std::optional<std::string> text) {
        if (*answered) return;
        *answered = true;
        readRecord(text);
        if (callback) callback(true);
    };
    try {
        files().readFile(S().recordFile, onText);
    } catch (...) {
        kestle::Log::error("FileRecord read " + S().recordFile + " failed: " + exceptionText());
        onText(std::nullopt);
    }
    // One endless tick without owner; a second init re-registers the same entry.
    auto& timers = wexa::Timers::inst();
    if (!s.tickId) s.tickId = timers.newId();
    timers.add(s.tickId, WRITE_INTERVAL, 0, [](const std::any&) { writeTick(); });
    if (!s.saver) {
        if (auto* go = kestle::GameObject::create("FileRecord")) {
            s.saver = kestle::Handle<kestle::Object>(go->addComponent<FileRecordSaver>());
            kestle::dontDestroyOnLoad(go);
        }
    }
}

void FileRecord::readRecord(const std::optional<std::string>& text) {
    auto& s = S();
    // Older versions wrote a temporary copy before the record; a valid one is a write
    // that did not finish replacing the record file.
    const std::optional<std::string> legacy = readNow(tmpName());
    s.legacyTmp = legacy && !legacy->empty();
    auto fromTmp = [&]() -> std::optional<ordered_json> {
        if (!s.legacyTmp) return std::nullopt;
        try {
            ordered_json j = decode(*legacy);
            if (isCurrentVersion(j)) return j;
        } catch (...) {
        }
        return std::nullopt;
    };

    if (!text || text->empty()) {
        if (auto j = fromTmp()) {
            kestle::Log::warning("FileRecord._readRecord 存档文件缺失，使用临时存档");
            s.record = std::move(*j);
            s.hasRecord = true;
            s.bNeedFlush = true;
            return;
        }
        kestle::Log::warning("提示] FileRecord._readRecord 存档未找到！重置存档！");
        resetRecord();
        return;
    }
    ordered_json j;
    try {
        j = decode(*text);
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("FileRecord._decodeData ") + e.what());
        if (auto t = fromTmp()) {
            kestle::Log::warning("FileRecord._readRecord 存档数据损坏，使用临时存档");
            s.record = std::move(*t);
            s.hasRecord = true;
            s.bNeedFlush = true;
            return;
        }
        keepAside("corrupt", *text, "损坏的存档已保留为 ");
        kestle::Log::warning("警告] FileRecord._readRecord 存档数据损坏！重置存档！");
        resetRecord();
        return;
    }
    if (!isCurrentVersion(j)) {
        // A record cleared on purpose carries the wipe mark: nothing in it is kept.
        if (versionOf(j) != wipedVersion()) keepAside("version", *text, "旧版本的存档已保留为 ");
        kestle::Log::warning("警告] FileRecord._readRecord 存档版本改变！重置存档！");
        resetRecord();
        return;
    }
    // A newer complete copy in the temporary file wins (its write was cut short).
    if (auto t = fromTmp(); t && ageOf(*t) > ageOf(j)) {
        kestle::Log::warning("FileRecord._readRecord 临时存档较新，使用临时存档");
        s.record = std::move(*t);
        s.hasRecord = true;
        s.bNeedFlush = true;
        return;
    }
    kestle::Log::info("---> 读取存档！");
    s.record = std::move(j);
    s.hasRecord = true;
}

void FileRecord::resetRecord() {
    auto& s = S();
    if (s.hasRecord) deletFileData();
    s.record = ordered_json::object();
    s.record[RECORD_AGE_KEY] = "0";
    s.record[RECORD_VERSION_KEY] = RECORD_VERSION;
    s.record[RECORD_FILES_KEY] = "";
    s.hasRecord = true;
    markFlush();
}

std::optional<std::string> FileRecord::getData(const std::string& key) {
    auto& s = S();
    if (!s.hasRecord) return std::nullopt;
    auto it = s.record.find(key);
    if (it == s.record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void FileRecord::setData(const std::string& key, const std::string& value) {
    auto& s = S();
    if (!s.hasRecord) {
        kestle::Log::error("FileRecord.setData before init: " + key);
        return;
    }
    s.record[key] = value;
    s.record[RECORD_AGE_KEY] = std::to_string(ageOf(s.record) + 1);
    markFlush();
}

void FileRecord::markFlush() { S().bNeedFlush = true; }

std::string FileRecord::recordText() { return S().hasRecord ? S().record.dump() : std::string(); }

bool FileRecord::writeRecord(const std::string& text) {
    auto& f = files();
    const std::string& file = S().recordFile;
    try {
        f.writeFile(file, text);
    } catch (...) {
        kestle::Log::error("FileRecord write " + file + " failed: " + exceptionText());
        return false;
    }
    // The record file now holds the newest record; an older version's copy is stale.
    if (S().legacyTmp) {
        try {
            f.deleteFile(tmpName());
            S().legacyTmp = false;
        } catch (...) {
            kestle::Log::warning("FileRecord delete " + tmpName() + " failed: " + exceptionText());
        }
    }
    return true;
}

bool FileRecord::flush() {
    auto& s = S();
    if (!s.hasRecord || s.recordFile.empty()) return false;
    // The game's members marked since the last write go in first (one text each).
    QKSDK::Tools::QKFrameSaver::flushRecordData();
    s.bNeedFlush = false;
    if (writeRecord(s.record.dump())) return true;
    s.bNeedFlush = true; // retried at the next tick
    kestle::Log::error("FileRecord: the record was not saved; retrying at the next tick");
    return false;
}

void FileRecord::writeTick() {
    auto& s = S();
    if (!s.writeEnable || !s.hasRecord) return;
    QKSDK::Tools::QKFrameSaver::flushRecordData(); // may mark the record
    if (s.bNeedFlush) flush();
}

namespace {
// The write at pause and quit: the members the game marked go into the record first,
// and the storage under the record (the preferences file on some channels) is written
// after it.
void writeAtOnce() {
    QKSDK::Tools::QKFrameSaver::flushAll();
    if (S().writeEnable && S().bNeedFlush) FileRecord::flush();
    QKSDK::Tools::QKFrameSaver::flushAll();
}
} // namespace

void FileRecord::onApplicationPause(bool paused) {
    if (paused) writeAtOnce();
}

void FileRecord::onApplicationQuit() { writeAtOnce(); }

void FileRecord::setDataToFile(const std::string& file, const std::string& value) {
    std::string listed = getData(RECORD_FILES_KEY).value_or("");
    if (listed.empty()) {
        setData(RECORD_FILES_KEY, file);
    } else {
        bool known = false;
        for (const auto& name : Tools::safeParseST(listed)) known = known || name == file;
        if (!known) setData(RECORD_FILES_KEY, listed + ";" + file);
    }
    try {
        files().writeFile(file, value);
    } catch (...) {
        kestle::Log::error("FileRecord.setDataToFile " + file + " failed: " + exceptionText());
    }
}

void FileRecord::getDataFromFile(const std::string& file, std::function<void(std::string)> callback) {
    try {
        files().readFile(file, [callback](std::optional<std::string> text) {
            if (callback) callback(text.value_or(""));
        });
    } catch (...) {
        kestle::Log::error("FileRecord.getDataFromFile " + file + " failed: " + exceptionText());
        if (callback) callback("");
    }
}

void FileRecord::deletFileData() {
    auto& s = S();
    if (!s.hasRecord) return;
    std::string listed = filesOf(s.record);
    if (listed.empty()) return;
    for (const auto& name : Tools::safeParseST(listed)) {
        if (name.empty()) continue;
        try {
            files().deleteFile(name);
        } catch (...) {
            kestle::Log::error("FileRecord delete side file " + name + " failed: " + exceptionText());
        }
    }
}

void FileRecord::deletAllData(bool clear) {
    auto& s = S();
    deletFileData();
    if (!s.hasRecord) {
        s.record = ordered_json::object();
        s.hasRecord = true;
    }
    if (clear) {
        s.record = ordered_json::object();
        s.record[RECORD_AGE_KEY] = "0";
    }
    // A version no start accepts: whatever is written later is reset at the next start.
    s.record[RECORD_VERSION_KEY] = wipedVersion();
    s.record[RECORD_FILES_KEY] = "";
    std::string file = s.recordFile.empty() ? std::string(RECORD_FILE_NAME) : s.recordFile;
    for (const std::string& name : {file, file + ".tmp"}) {
        try {
            files().deleteFile(name);
        } catch (...) {
            kestle::Log::error("FileRecord delete " + name + " failed: " + exceptionText());
        }
    }
}
