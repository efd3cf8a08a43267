// The game's statistics command "/c/postTallisor" sent through the middleware to the
// in-process SDK, until its "/c/postTallisorResult" reply is back, with 0, 1,000 and
// 10,000 records already waiting in the statistics queue. The writes are coalesced (at
// most one per frame and per second) and a long queue's changes are appended to its
// journal, so a round trip should cost about the same at any length: the run ends with
// the ratios 1,000 / 0 and 10,000 / 0 (goal: within 2x). BM_PostTallisorRoundTripWhole
// is the same with every write of the whole queue (as before the journal). The
// upload address is a closed port on 127.0.0.1: nothing leaves the machine and no step
// waits on a network.
#include "bench/BenchGoal.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Statis/QKStatisManager.h"
#include "qksdk/Statis/QKStatisStorage.h"
#include "qksdk/Tools/QKHttp.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using QKSDK::Reflecter::QKSdkMiddleware;
using QKSDK::Statis::QKStatisStorage;

// A port on 127.0.0.1 nothing listens on.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// One started SDK for the whole run (its managers are process-wide), past the version
// handshake so replies are delivered at the next 0.1 s flush.
struct SdkRig {
    fs::path root = fs::temp_directory_path() / ("bench-tallisor-" + std::to_string(::getpid()));
    std::unique_ptr<kestle::Engine> engine;
    int replies = 0;
    bool started = false;

    SdkRig() {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        const nlohmann::ordered_json config = {
            {"s_sdk_module_list", "QKModuleCDK"},
            {"s_common_close_cop", true},
            {"s_prj_id", "777"},
            {"i_sdk_log_mode", 0}, // the SDK log off, as a release build runs
            {"i_sdk_tallisor_mode", 1},
            {"s_sdk_tallisor_url",
             "http://127.0.0.1:" + std::to_string(closedPort()) + QKSDK::Statis::QKStatisManager::UPLOAD_PATH}};
        QKSDK::Tools::QKTools::WriteAllText((root / "assets" / "Resources" / "cConfig.json").string(), config.dump());
        kestle::Application::setPersistentDataPath((root / "data").string());
        kestle::Application::setAssetsPath((root / "assets").string());
        kestle::Application::reset();
        QKSDK::Tools::QKLog::setDebug(false);
        kestle::Log::setEnabled(false);
        engine = std::make_unique<kestle::Engine>();

        QKSdkMiddleware::respone([this](const std::string&) { ++replies; });
        QKSdkMiddleware::initSDK([this](bool ok) { started = ok; });
        for (int i = 0; i < 600 && !started; ++i) engine->step(0.1f);
        QKSdkMiddleware::request(R"({"cmd":"/c/setVersion","data":{}})");
        for (int i = 0; i < 5; ++i) engine->step(0.1f);
    }
    ~SdkRig() {
        QKSdkMiddleware::resetForTest();
        QKSDK::Base::QKSdkManager::resetForTests();
        QKSDK::Statis::QKStatisManager::resetForTests();
        QKSDK::Tools::QKHttp::resetForTests();
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Sends the command and steps 0.1 s frames until its reply has come back.
    bool roundTrip(const std::string& cmd) {
        const int before = replies;
        QKSdkMiddleware::request(cmd);
        for (int i = 0; i < 20; ++i) {
            engine->step(0.1f);
            if (replies > before) return true;
        }
        return false;
    }
};

SdkRig& rig() {
    static SdkRig r;
    return r;
}

// Brings the stored queue to `n` records (old ones dropped from the front).
void fillQueue(int n) {
    const int have = QKStatisStorage::cacheNum();
    if (have > n) {
        QKStatisStorage::popItems(have - n);
        return;
    }
    const std::string record =
        R"({"typeid":"7","updata":["2026-01-02 03:04:05","0f3a9c2e-77aa-4bbb-8ccc-123456789abc_demo","","S_510","1","2","cv9","2.0.0","ch3"]})";
    QKStatisStorage::saveItems(std::vector<std::string>(static_cast<std::size_t>(n - have), record));
}

void BM_PostTallisorRoundTrip(benchmark::State& state) {
    SdkRig& sdk = rig();
    if (!sdk.started) {
        state.SkipWithError("the SDK did not start");
        return;
    }
    const int queued = static_cast<int>(state.range(0));
    fillQueue(queued);
    const std::string cmd = R"({"cmd":"/c/postTallisor","data":["commonEvent","S_510","1","2"]})";
    for (auto _ : state) {
        if (!sdk.roundTrip(cmd)) {
            state.SkipWithError("no reply to /c/postTallisor");
            break;
        }
        state.PauseTiming();
        fillQueue(queued); // keep the queue at its length
        state.ResumeTiming();
    }
    state.counters["queued"] = queued;
}
BENCHMARK(BM_PostTallisorRoundTrip)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PostTallisorRoundTripWhole(benchmark::State& state) {
    QKStatisStorage::journalFromBytes = static_cast<std::size_t>(-1);
    BM_PostTallisorRoundTrip(state);
    QKStatisStorage::journalFromBytes = QKStatisStorage::DEFAULT_JOURNAL_FROM;
}
BENCHMARK(BM_PostTallisorRoundTripWhole)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The console report, then each queue length's round trip against the empty queue's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (!bench_goal::isFigureRun(r)) continue;
            const std::string name = r.run_name.str();
            const auto slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            times_[name.substr(0, slash)][std::stoi(name.substr(slash + 1))] = {r.GetAdjustedRealTime(),
                                                                              r.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [bench, byLength] : times_) {
            auto none = byLength.find(0);
            if (none == byLength.end() || none->second.first <= 0 || none->second.second <= 0) continue;
            for (const auto& [queued, t] : byLength) {
                if (queued == 0) continue;
                std::printf("%s: round trip with %d queued / with none: %.2fx real time, %.2fx CPU time%s\n",
                            bench.c_str(), queued, t.first / none->second.first, t.second / none->second.second,
                            bench == "BM_PostTallisorRoundTrip" ? " (goal: at most 2x CPU)"
                                                                : " (the whole queue rewritten, for comparison)");
            }
        }
    }

private:
    std::map<std::string, std::map<int, std::pair<double, double>>> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
