// How long the start road waits for each outside answer before it logs and goes on with
// what it has (seconds of unscaled game time). Settings, so tests and slow devices can
// change them; every wait also ends at once when its answer comes, and an answer that
// comes later is still applied (the channel information, the remote configuration).
// They are short because a channel answers the handshake at once on a device, and so
// the headless run on the fixed clock, where frames pass faster than a network answer,
// still reaches the main scene within its default 600 frames.
#pragma once

struct StartupTimeouts {
    // The asset-bundle manifest (then start-up goes on and every bundle load fails).
    static inline float manifest = 5.0f;
    // The SDK's start gate (QKSdkMiddleware::isAllowStartGame).
    static inline float nativeStart = 2.0f;
    // The channel information after "/c/setVersion" (then the built-in remote
    // configuration stays in force).
    static inline float channelInfo = 2.0f;
    // The main 3D scene's load.
    static inline float mainScene = 10.0f;

    static void reset() {
        manifest = 5.0f;
        nativeStart = 2.0f;
        channelInfo = 2.0f;
        mainScene = 10.0f;
    }
};
