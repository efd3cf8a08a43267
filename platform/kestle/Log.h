// The engine log: three levels, a global switch, and sinks.
//
// Every line goes to each registered sink; the console sink (standard output) is on
// by default and can be turned off. Tests add a capturing sink to assert on lines.
// Thread-safe: HTTP completions and worker threads may log.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

namespace kestle {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(std::string_view msg) { write(LogLevel::Info, msg); }
    static void warning(std::string_view msg) { write(LogLevel::Warning, msg); }
    static void error(std::string_view msg) { write(LogLevel::Error, msg); }
    static void write(LogLevel level, std::string_view msg);

    // The global switch: while off, nothing reaches any sink.
    static void setEnabled(bool on);
    static bool enabled();

    static int addSink(Sink sink);
    static void removeSink(int id);
    // Console output (on by default). "[I] ", "[W] ", "[E] " prefixes.
    static void setConsole(bool on);
    // Back to the start state: enabled, console on, no extra sinks.
    static void reset();
};

// Collects log lines while alive; for tests.
class LogCapture {
public:
    struct Line { LogLevel level; std::string text; };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // True when some line of at least `level` contains `needle`.
    bool contains(std::string_view needle, LogLevel level = LogLevel::Info) const;
    size_t count(std::string_view needle) const;
    void clear();

private:
    int id_;
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace kestle
