// Save-record write of a realistic record (progress, item bag, regeneration, ad
// counters, statistics, guide): serialise it and replace the record file through the
// SDK middleware (written beside, synced to the disk, renamed over it), side by side
// with a plain write + fsync + rename of the same bytes. BM_SaveRecordVsPlainReplace
// alternates the two and reports their ratio (the save should stay within 1.5x).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "framework/record/FileRecord.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"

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

} // namespace
