// Save-record write of a realistic record (progress, item bag, regeneration, ad
// counters, statistics, guide): serialise it and replace the record file through the
// SDK middleware (written beside, synced to the disk, renamed over it, the folder
// synced), side by side with a plain write + fsync + rename + folder fsync of the same
// bytes. BM_SaveRecordVsPlainReplace alternates the two and reports their ratio (the
// save should stay within 1.5x).
//
// The preferences file (which holds the save record on the demo channel):
//   BM_PreferencesDurableVsPlain  one changed entry written durably (synced, renamed, the
//                                 folder synced) against the same bytes written as
//                                 before, without a sync; the ratio is the cost of the
//                                 durable write
//   BM_Prefs1000*                 a get and a set against a file of 1,000 entries: the
//                                 document kept in memory, against reading (and for a
//                                 set, writing) the whole file on each call as before
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "framework/record/FileRecord.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "qksdk/Tools/QKPlayerPrefs.h"
#include "qksdk/Tools/QKTools.h"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::string jsonOf(int members, int width) {
    std::string s = "{";
    for (int i = 0; i < members; ++i) {
        if (i) s += ",";
        s += "\"k" + std::to_string(i) + "\":\"" + std::string(static_cast<size_t>(width), 'x') + "\"";
    }
    return s + "}";
}

// A started record of about 20 KB, the size after some days of play, in a data folder
// beside the build (a real disk, where fsync costs what it costs).
struct RecordRig {
    fs::path dir = fs::current_path() / ("bench_record_" + std::to_string(::getpid()));
    kestle::Engine engine;

    RecordRig() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        kestle::Application::setPersistentDataPath(dir.string());
        FileRecord::reset();
        FileRecord::init(nullptr);
        FileRecord::setData("mgrGame", jsonOf(45, 80));
        FileRecord::setData("items_data", jsonOf(60, 40));
        FileRecord::setData("aotu_increase_data", jsonOf(10, 60));
        FileRecord::setData("auto_time_data", jsonOf(10, 30));
        FileRecord::setData("KEY_ADV_DATA", jsonOf(40, 60));
        FileRecord::setData("key_statistics", jsonOf(80, 50));
        FileRecord::setData("key_game_statistics", jsonOf(40, 50));
        FileRecord::setData("mgrGuide", jsonOf(20, 30));
        FileRecord::setData("mgrSign", jsonOf(10, 30));
        FileRecord::setData("music", "1");
        FileRecord::setData("sound", "1");
    }
    ~RecordRig() {
        FileRecord::reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool save(int i) {
        FileRecord::setData("music", (i % 2) ? "1" : "0");
        return FileRecord::flush();
    }
};

// The floor: the same bytes written once to a temporary file, synced, renamed over.
void plainReplace(const fs::path& target, const std::string& bytes) {
    const std::string tmp = target.string() + ".plain";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("open failed");
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
        ::close(fd);
        throw std::runtime_error("write failed");
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), target.c_str()) != 0) throw std::runtime_error("rename failed");
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) throw std::runtime_error("folder fsync failed");
    ::close(dir);
}

void BM_SaveRecordWrite(benchmark::State& state) {
    RecordRig rig;
    int i = 0;
    for (auto _ : state)
        if (!rig.save(++i)) state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileRecord::recordText().size()));
}
BENCHMARK(BM_SaveRecordWrite)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteFsyncRename(benchmark::State& state) {
    RecordRig rig;
    const std::string bytes = FileRecord::recordText();
    const fs::path target = rig.dir / "plain_record";
    for (auto _ : state) plainReplace(target, bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond);

// Both, alternating in one loop so that disk noise hits them alike; the counters give
// each one's mean and the ratio save / plain.
void BM_SaveRecordVsPlainReplace(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    RecordRig rig;
    const std::string bytes = FileRecord::recordText();
    const fs::path target = rig.dir / "plain_record";
    Clock::duration saveTime{}, plainTime{};
    int i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!rig.save(++i)) state.SkipWithError("write failed");
        auto t1 = Clock::now();
        plainReplace(target, bytes);
        auto t2 = Clock::now();
        saveTime += t1 - t0;
        plainTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double saveUs = std::chrono::duration<double, std::micro>(saveTime).count() / n;
    const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / n;
    state.counters["save_us"] = saveUs;
    state.counters["plain_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0 ? saveUs / plainUs : 0;
}
BENCHMARK(BM_SaveRecordVsPlainReplace)->Unit(benchmark::kMicrosecond);

using QKSDK::Tools::QKPlayerPrefs;
using QKSDK::Tools::QKTools;

// A preferences file of `entries` text entries, in a data folder beside the build.
struct PrefsRig {
    fs::path dir = fs::current_path() / ("bench_prefs_" + std::to_string(::getpid()));
    kestle::Engine engine;

    explicit PrefsRig(int entries, int width) {
        fs::remove_all(dir);
        fs::create_directories(dir / "prefs");
        kestle::Application::setPersistentDataPath(dir.string());
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (int i = 0; i < entries; ++i) j["k" + std::to_string(i)] = std::string(static_cast<size_t>(width), 'x');
        QKTools::WriteAllText(QKPlayerPrefs::filePath(), j.dump(), true);
        QKPlayerPrefs::resetForTests();
    }
    ~PrefsRig() {
        QKPlayerPrefs::resetForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The preferences road before the document was kept in memory: the file read and
// parsed on every call, written whole (without a sync) on every change.
nlohmann::ordered_json readEachCall() {
    auto text = QKTools::ReadAllText(QKPlayerPrefs::filePath());
    if (!text || text->empty()) return nlohmann::ordered_json::object();
    auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
    return j.is_object() ? j : nlohmann::ordered_json::object();
}
std::optional<std::string> getReadingTheFile(const std::string& key) {
    auto j = readEachCall();
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
void setReadingAndWritingTheFile(const std::string& key, const std::string& value) {
    auto j = readEachCall();
    j[key] = value;
    QKTools::WriteAllText(QKPlayerPrefs::filePath(), j.dump());
}

// The demo channel's file: the save record (about 20 KB) and the SDK's entries.
void BM_PreferencesDurableVsPlain(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    PrefsRig rig(40, 60);
    QKPlayerPrefs::SetString("/game/record_zeph903", jsonOf(300, 60));
    const std::string plainPath = QKPlayerPrefs::filePath() + ".plain";
    Clock::duration durable{}, plain{};
    int i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        QKPlayerPrefs::SetString("music", (++i % 2) ? "1" : "0");
        if (!QKPlayerPrefs::Save()) state.SkipWithError("write failed");
        auto t1 = Clock::now();
        const std::string bytes = *QKTools::ReadAllText(QKPlayerPrefs::filePath());
        auto t2 = Clock::now();
        QKTools::WriteAllText(plainPath, bytes, false);
        auto t3 = Clock::now();
        durable += t1 - t0;
        plain += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    const double durableUs = std::chrono::duration<double, std::micro>(durable).count() / n;
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / n;
    state.counters["durable_us"] = durableUs;
    state.counters["unsynced_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0 ? durableUs / plainUs : 0;
    state.SetLabel(std::to_string(QKTools::ReadAllText(QKPlayerPrefs::filePath())->size()) + " bytes");
}
BENCHMARK(BM_PreferencesDurableVsPlain)->Unit(benchmark::kMicrosecond);

void BM_Prefs1000Get(benchmark::State& state) {
    PrefsRig rig(1000, 40);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(QKPlayerPrefs::GetString("k" + std::to_string(++i % 1000)));
}
BENCHMARK(BM_Prefs1000Get);

void BM_Prefs1000GetReadingTheFile(benchmark::State& state) {
    PrefsRig rig(1000, 40);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(getReadingTheFile("k" + std::to_string(++i % 1000)));
}
BENCHMARK(BM_Prefs1000GetReadingTheFile)->Unit(benchmark::kMicrosecond);

// A set in a frame: kept in memory, written once at the frame's end.
void BM_Prefs1000Set(benchmark::State& state) {
    PrefsRig rig(1000, 40);
    int i = 0;
    for (auto _ : state) QKPlayerPrefs::SetString("k" + std::to_string(++i % 1000), std::to_string(i));
    QKPlayerPrefs::Save();
}
BENCHMARK(BM_Prefs1000Set);

// One set a frame, with the frame's durable write of the whole file.
void BM_Prefs1000SetAndItsWrite(benchmark::State& state) {
    PrefsRig rig(1000, 40);
    int i = 0;
    for (auto _ : state) {
        QKPlayerPrefs::SetString("k" + std::to_string(++i % 1000), std::to_string(i));
        rig.engine.step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Prefs1000SetAndItsWrite)->Unit(benchmark::kMicrosecond);

void BM_Prefs1000SetReadingAndWritingTheFile(benchmark::State& state) {
    PrefsRig rig(1000, 40);
    int i = 0;
    for (auto _ : state) setReadingAndWritingTheFile("k" + std::to_string(++i % 1000), std::to_string(i));
}
BENCHMARK(BM_Prefs1000SetReadingAndWritingTheFile)->Unit(benchmark::kMicrosecond);

} // namespace
