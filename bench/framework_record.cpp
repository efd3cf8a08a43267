// Save-record write of a realistic record (progress, item bag, regeneration, ad
// counters, statistics, guide): serialise, write the temporary copy and the record
// file through the SDK middleware, read both back to verify.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "framework/record/FileRecord.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"

namespace {

std::string jsonOf(int members, int width) {
    std::string s = "{";
    for (int i = 0; i < members; ++i) {
        if (i) s += ",";
        s += "\"k" + std::to_string(i) + "\":\"" + std::string(static_cast<size_t>(width), 'x') + "\"";
    }
    return s + "}";
}

void BM_SaveRecordWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "fw1_bench_record";
    fs::remove_all(dir);
    fs::create_directories(dir);
    kestle::Application::setPersistentDataPath(dir.string());
    kestle::Engine engine;
    FileRecord::reset();
    FileRecord::init(nullptr);
    // About 20 KB, the size of a record after some days of play.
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
    int i = 0;
    for (auto _ : state) {
        FileRecord::setData("music", (++i % 2) ? "1" : "0");
        if (!FileRecord::flush()) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileRecord::recordText().size()));
    FileRecord::reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveRecordWrite)->Unit(benchmark::kMicrosecond);

} // namespace
