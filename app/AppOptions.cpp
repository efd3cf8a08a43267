/*
 * Turns the argument list into AppOptions and answers two questions about the start: whether the
 * bundles folder can be used and whether to open a window. Parsing goes left to right, writes into
 * the options as it goes and stops at the first error, so they may be partly filled after a
 * failure. Problems go back to the caller as text; nothing here prints or exits.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <filesystem>

namespace app {
namespace {
// The whole text must be used: "12x" stops at the x and is refused, as are empty text, a leading
// "+" or space, and a value outside T's range.
template <class T> bool number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

const char* usage() {
    return "usage: holegame [--window | --headless] [--frames N | --seconds S] [--screenshot FILE]\n"
           "                [--seed N] [--data DIR] [--assets DIR] [--scene ADDRESS]\n"
           "                [--input FILE]\n";
}

bool parseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value so that the loop does not take it for an option; `a` still refers
        // to the option itself.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // The comma expression sets the error, then returns false. Zero frames pass here but
            // not with --screenshot.
            if (!number(v, o.frames) || o.frames < 0) return error = "--frames needs a whole number >= 0, got " + v, false;
            o.framesGiven = true;
        } else if (a == "--window") {
            // Auto means neither display option came yet, so repeating the same one is accepted.
            if (o.display == DisplayMode::Headless) return error = "--window and --headless exclude each other", false;
            o.display = DisplayMode::Window;
        } else if (a == "--headless") {
            if (o.display == DisplayMode::Window) return error = "--window and --headless exclude each other", false;
            o.display = DisplayMode::Headless;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            try {
                size_t used = 0;
                s = std::stod(v, &used);
                // Caught just below, so "5s" (one character used of two) gets the same message as
                // text std::stod itself rejects.
                if (used != v.size()) throw 0;
            } catch (...) {
                return error = "--seconds needs a number, got " + v, false;
            }
            if (s <= 0) return error = "--seconds needs a number > 0, got " + v, false;
            o.seconds = s;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!number(v, o.seed)) return error = "--seed needs a whole number, got " + v, false;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--input") {
            if (!value(o.inputScript)) return false;
            if (o.inputScript.empty()) return error = "--input needs a file name", false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Checked after the loop so that the order of the options does not matter. The default of 600
    // frames does not count as --frames.
    if (!o.screenshot.empty()) {
        if (o.display == DisplayMode::Headless) return error = "--screenshot needs a window, not --headless", false;
        if (!o.framesGiven || o.frames < 1) return error = "--screenshot needs --frames N (N >= 1)", false;
        if (o.seconds) return error = "--screenshot takes --frames, not --seconds", false;
    }
    return true;
}

std::string streamingAssetsProblem(const std::string& streamingAssets) {
    namespace fs = std::filesystem;
    const std::string wants = "; --assets wants a content folder holding Game/, Resources/ and StreamingAssets/ "
                              "(the bundles a build packs into its StreamingAssets/)";
    std::error_code ec;
    if (!fs::is_directory(streamingAssets, ec)) return "no bundles folder " + streamingAssets + wants;
    // A failed open also yields the end iterator, so an unreadable folder is reported as empty.
    // One entry of any kind is enough.
    if (fs::directory_iterator(streamingAssets, ec) == fs::directory_iterator() || ec)
        return "the bundles folder " + streamingAssets + " is empty" + wants;
    return {};
}

bool wantsWindow(const AppOptions& o, bool displayPresent) {
    // A screenshot asks for a window even when no display was found.
    if (o.display == DisplayMode::Auto) return displayPresent || !o.screenshot.empty();
    return o.display == DisplayMode::Window;
}

} // namespace app
