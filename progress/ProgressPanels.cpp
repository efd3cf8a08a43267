/*
 * Maps class names to functions that open panels, and remembers which unknown names were already
 * logged. openPanel() relies on canOpen() for both the check and the warning, so its lookup
 * afterwards always finds an entry.
 */
#include "progress/ProgressPanels.h"

#include "platform/kestle/Log.h"

#include <map>
#include <set>

namespace {
// A static inside a function is built on first use, so registration also works from another file's
// static initialisers.
std::map<std::string, ProgressPanels::Opener>& openers() {
    static std::map<std::string, ProgressPanels::Opener> m;
    return m;
}
std::set<std::string>& reportedMissing() {
    static std::set<std::string> s;
    return s;
}
} // namespace

void ProgressPanels::registerPanel(const std::string& className, Opener opener) {
    if (!opener) {
        openers().erase(className);
        return;
    }
    openers()[className] = std::move(opener);
    // Forgetting the name lets the warning appear once more if the panel is removed later.
    reportedMissing().erase(className);
}

bool ProgressPanels::isRegistered(const std::string& className) { return openers().count(className) != 0; }

bool ProgressPanels::canOpen(const std::string& className) {
    if (isRegistered(className)) return true;
    if (reportedMissing().insert(className).second)
        kestle::Log::warning("ProgressPanels: no panel registered as " + className + ", not opened");
    return false;
}

bool ProgressPanels::openPanel(const std::string& className, std::any context) {
    if (!canOpen(className)) return false;
    auto it = openers().find(className);
    // A copy: the opener may register or remove panels while it runs.
    Opener opener = it->second;
    opener(std::move(context));
    return true;
}

void ProgressPanels::reset() {
    openers().clear();
    reportedMissing().clear();
}
