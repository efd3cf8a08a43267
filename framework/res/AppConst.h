// Path constants of the bundle manager and start-up. The folders come from the
// application settings (kestle::Application), read when asked, so tests can point
// them at temporary folders.
#pragma once
#include <string>
#include <vector>

class AppConst {
public:
    // The name of the manifest bundle.
    static inline const std::string PublishAssetDirName = "StreamingAssets";
    static inline const std::string ResourceNameSplit = "_";

    // The app's data directory followed by "/StreamingAssets/".
    static std::string StreamingAssetsPath();
    // The data directory followed by "/Game" and by "/Artist".
    static std::vector<std::string> EditorBuildResourcePath();
    // Base address of the packaged bundle files (see the .cpp for each platform).
    static std::string AppContentPath();
    // Computed once and logged as "DataPath:" followed by it.
    static std::string DataPath();
    static void reset(); // forgets the computed DataPath (tests)
};
