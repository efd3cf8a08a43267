/*
 * Sends each log line to the engine log and then to the registered delegates, all through write.
 * One switch gates both: while it is off, write returns before building any text. The switch and
 * the delegate list live in a single state object, created on first use.
 */
#include "qksdk/Tools/QKLog.h"

#include "platform/kestle/Log.h"

#include <exception>

namespace QKSDK::Tools {
namespace {
struct LogState {
    bool debug = false;
    std::vector<std::shared_ptr<QKLog::DelegateLogger>> loggers;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

bool QKLog::isDebug() { return state().debug; }

void QKLog::setDebug(bool on) {
    state().debug = on;
    kestle::Log::setEnabled(on);
}

void QKLog::addLogger(std::shared_ptr<DelegateLogger> logger) {
    // Null is dropped here because write calls each entry without checking it.
    if (logger) state().loggers.push_back(std::move(logger));
}

void QKLog::logInfo(std::string_view tag, std::string_view msg) { write(Level::Info, tag, msg); }
void QKLog::logWarning(std::string_view tag, std::string_view msg) { write(Level::Warning, tag, msg); }
void QKLog::logError(std::string_view tag, std::string_view msg) { write(Level::Error, tag, msg); }

void QKLog::reset() {
    // Set directly, since setDebug would switch the engine log off too.
    state().debug = false;
    state().loggers.clear();
}

void QKLog::write(Level level, std::string_view tag, std::string_view msg) {
    if (!isDebug()) return;
    std::string tagText(tag);
    std::string line = BASE_TAG + tagText + TAG_SPLIT + std::string(msg);
    switch (level) {
    case Level::Info: kestle::Log::info(line); break;
    case Level::Warning: kestle::Log::warning(line); break;
    case Level::Error: kestle::Log::error(line); break;
    }
    // Copy: a delegate may add a logger while we walk.
    auto loggers = state().loggers;
    // The copied shared pointers also keep each delegate alive if one calls reset during the walk.
    // A logger added meanwhile gets its first line from the next call.
    for (auto& logger : loggers) {
        // A failing delegate must not turn a log call into a failure of its caller, nor
        // keep the line from the delegates after it.
        try {
            switch (level) {
            case Level::Info: logger->logInfo(tagText, "info:" + std::string(msg)); break;
            case Level::Warning: logger->logWarning(tagText, "warning:" + std::string(msg)); break;
            case Level::Error: logger->logError(tagText, "error:" + std::string(msg)); break;
            }
        } catch (const std::exception& e) {
            // Goes straight to the engine log: through write it would reach the failing delegate
            // again and could recurse without end.
            kestle::Log::error(BASE_TAG + "QKLog" + TAG_SPLIT + "delegate logger failed: " + e.what());
        } catch (...) {
            kestle::Log::error(BASE_TAG + "QKLog" + TAG_SPLIT + "delegate logger failed");
        }
    }
}

} // namespace QKSDK::Tools
