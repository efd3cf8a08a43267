// Build constants.
#pragma once

struct build_config {
    // Remote resource base URL; the host is a build setting. Nothing reads it.
    static constexpr const char* url_path = "https://res.example.invalid/h5_games_res/zeph903/android/StreamingAssets/";
    // When true the ad manager and the version command short-cut the SDK. Nothing sets it.
    static inline bool DEBUG_MODE = false;
    // The game's identifier at the maker's services.
    static constexpr const char* GAME_ID = "zeph903";
};
