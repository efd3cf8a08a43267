// QKLog: the SDK's one logger. Lines go to the engine log as "QKSDK/" + tag + ": " + msg
// and to every delegate logger with the message prefixed "info:", "warning:" or "error:".
//
//   QKLog::setDebug(true);                       // nothing is logged while off
//   QKLog::logWarning("Tools/QKHttp", "slow");   // engine: "QKSDK/Tools/QKHttp: slow"
//
// Writing the debug switch also sets the engine log's switch (the SDK's log mode
// governs the whole log, as the debug panel expects). Reading it does not touch the
// engine log, so an SDK log call never turns the game's own log (errors included) off
// behind the back of whoever switched it on.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QKSDK::Tools {

class QKLog {
public:
    class DelegateLogger {
    public:
        virtual ~DelegateLogger() = default;
        virtual void logInfo(const std::string& tag, const std::string& msg) = 0;
        virtual void logError(const std::string& tag, const std::string& msg) = 0;
        virtual void logWarning(const std::string& tag, const std::string& msg) = 0;
    };

    static inline const std::string BASE_TAG = "QKSDK/";
    static inline const std::string TAG_SPLIT = ": ";

    // The debug switch (starts false).
    static bool isDebug();
    static void isDebug(bool on) { setDebug(on); }
    static void setDebug(bool on);

    // Appends a delegate; no duplicate check, no removal (a logger added twice gets
    // every line twice).
    static void addLogger(std::shared_ptr<DelegateLogger> logger);

    static void logInfo(std::string_view tag, std::string_view msg);
    static void logWarning(std::string_view tag, std::string_view msg);
    static void logError(std::string_view tag, std::string_view msg);

    // Test support: switch off, no delegates. Leaves the engine log alone.
    static void reset();

private:
    enum class Level { Info, Warning, Error };
    static void write(Level level, std::string_view tag, std::string_view msg);
};

} // namespace QKSDK::Tools
