// A private X display for the window tests: starts Xvfb on a free display number
// (Xvfb picks it and writes it back through -displayfd), points DISPLAY at it, and
// stops that one server when done. Mesa's software GL draws there.
//
//   VirtualDisplay vd;
//   if (!vd.start()) GTEST_SKIP() << vd.error();
#pragma once
#include <string>
#include <sys/types.h>

namespace hole::test {

class VirtualDisplay {
public:
    ~VirtualDisplay();
    // True with DISPLAY set to a running virtual display of one screen of the given size
    // in pixels; false with error() when Xvfb is missing or did not come up. A window the
    // app fits to the screen gets smaller on a smaller one, and draws faster.
    bool start(int width = 1280, int height = 1280);
    void stop();
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string savedDisplay_;
    bool hadDisplay_ = false;
};

} // namespace hole::test
