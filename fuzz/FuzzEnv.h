// What every fuzz target shares: one engine for the whole run on a fixed 1/60 s clock,
// a temporary persistent-data folder, a temporary content folder holding a copy of the
// authored SDK resources with every network service pointed at a closed local port,
// and the log switched off (log lines are still built, so masking code runs).
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//       hole::fuzz::start();
//       parseSomething(hole::fuzz::text(data, size));
//       hole::fuzz::frames(2);
//       return 0;
//   }
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace hole::fuzz {

// Sets everything up on the first call; later calls do nothing.
void start();
// Runs n frames of 1/60 s.
void frames(int n);
// Starts the in-process SDK as the game does, on the local configuration in the content
// folder (its channel modules loaded, the version handshake done); later calls do nothing.
void startSdk();
// The input as text.
inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace hole::fuzz
