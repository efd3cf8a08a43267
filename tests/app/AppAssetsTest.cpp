// The built game refuses a content folder without its bundles: named, exit 1, at once,
// rather than a run in which nothing loads.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;
using hole::test::quoted;

TEST(AppAssets, AContentFolderWithoutBundlesIsRefusedByName) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("hole_app_assets_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the "empty" folder really
    // is empty.
    fs::remove_all(base);
    fs::create_directories(base / "empty" / "StreamingAssets");
    const fs::path source = fs::path(HOLE_SOURCE_DIR) / "assets"; // the authored content alone
    // The two cases take different refusals: the first folder has no StreamingAssets at all, the
    // second has one with nothing in it.
    const struct {
        fs::path folder;
        std::string says;
    } cases[] = {
        {source, "holegame: no bundles folder " + (source / "StreamingAssets").string()},
        {base / "empty", "holegame: the bundles folder " + (base / "empty" / "StreamingAssets").string() + " is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        std::string log;
        // The frame limit ends the run soon even if the game wrongly accepts the folder.
        const int rc = hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --frames 5 --data " + quoted(base / "data") +
                                                  " --assets " + quoted(c.folder),
                                              base / "run.log", log);
        EXPECT_EQ(rc, 1) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        EXPECT_NE(log.find("--assets wants a content folder holding Game/, Resources/ and StreamingAssets/"), std::string::npos)
            << log;
        // Exit code 1 alone would not show that the refusal came before the frames; the missing
        // "ran" line does.
        EXPECT_EQ(log.find("holegame: ran"), std::string::npos) << log;
    }
    fs::remove_all(base);
}

} // namespace

#endif
