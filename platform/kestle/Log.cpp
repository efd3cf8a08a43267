/*
 * Sends log lines to the console and to registered callbacks, all through one process-wide state
 * guarded by a mutex. A write copies the switches and the sink map under the lock, then does its
 * output after releasing it. LogCapture is such a sink: it registers on construction, collects
 * lines in a block it shares with its callback, and unregisters on destruction.
 */
#include "platform/kestle/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace kestle {
namespace {
struct LogState {
    std::mutex mu;
    bool enabled = true;
    bool console = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& state() {
    // Built on first use, so logging from another file's static initialiser works; the language
    // makes that first call thread-safe.
    static LogState s;
    return s;
}
const char* prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Info: return "[I] ";
    case LogLevel::Warning: return "[W] ";
    case LogLevel::Error: return "[E] ";
    }
    return "";
}
} // namespace

void Log::write(LogLevel level, std::string_view msg) {
    auto& s = state();
    std::map<int, Sink> sinks;
    bool console;
    {
        std::lock_guard lk(s.mu);
        if (!s.enabled) return;
        // This copy can outlast a removal: a sink taken out on another thread just after this
        // point is still called for this line.
        sinks = s.sinks;
        console = s.console;
    }
    std::string text(msg);
    if (console) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        std::fprintf(out, "%s%s\n", prefix(level), text.c_str());
        std::fflush(out);
    }
    // Sinks run outside the lock so a sink may log; a throwing sink is not our caller's problem.
    for (auto& [id, sink] : sinks) {
        try {
            sink(level, text);
        } catch (...) {
        }
    }
}

void Log::setEnabled(bool on) {
    std::lock_guard lk(state().mu);
    state().enabled = on;
}
bool Log::enabled() {
    std::lock_guard lk(state().mu);
    return state().enabled;
}
int Log::addSink(Sink sink) {
    std::lock_guard lk(state().mu);
    // Ids only grow, and reset() leaves the counter alone, so a late removeSink with an old id
    // finds nothing instead of erasing a newer sink.
    int id = state().nextId++;
    state().sinks[id] = std::move(sink);
    return id;
}
void Log::removeSink(int id) {
    std::lock_guard lk(state().mu);
    state().sinks.erase(id);
}
void Log::setConsole(bool on) {
    std::lock_guard lk(state().mu);
    state().console = on;
}
void Log::reset() {
    std::lock_guard lk(state().mu);
    state().enabled = true;
    state().console = true;
    state().sinks.clear();
}

struct LogCapture::State {
    mutable std::mutex mu;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The callback holds its own reference to the state, so a write already under way on another
    // thread can still append after this object is destroyed.
    auto st = state_;
    id_ = Log::addSink([st](LogLevel l, const std::string& t) {
        std::lock_guard lk(st->mu);
        st->lines.push_back({l, t});
    });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lk(state_->mu);
    return state_->lines;
}
bool LogCapture::contains(std::string_view needle, LogLevel level) const {
    std::lock_guard lk(state_->mu);
    for (auto& l : state_->lines)
        if (static_cast<int>(l.level) >= static_cast<int>(level) && l.text.find(needle) != std::string::npos)
            return true;
    return false;
}
size_t LogCapture::count(std::string_view needle) const {
    std::lock_guard lk(state_->mu);
    size_t n = 0;
    for (auto& l : state_->lines)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}
void LogCapture::clear() {
    std::lock_guard lk(state_->mu);
    state_->lines.clear();
}

} // namespace kestle
