/*
 * Runs an Xvfb server as a child process and learns its display number through a pipe. A
 * successful start() leaves DISPLAY pointing at that server, so it must come before a window is
 * opened. A pid_ above zero means a server is owned, and stop() ends it.
 */
#include "VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hole::test {

VirtualDisplay::~VirtualDisplay() { stop(); }

bool VirtualDisplay::start(int width, int height) {
    // Made before the fork: the child only calls what is safe there.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    int fds[2];
    if (pipe(fds) != 0) return error_ = std::string("pipe: ") + std::strerror(errno), false;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return error_ = std::string("fork: ") + std::strerror(errno), false;
    }
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::string fd = std::to_string(fds[1]);
        // The child's end of the pipe stays open across exec, so Xvfb can write to it by number.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers and buffers copied from the
        // parent.
        _exit(127);
    }
    // With this copy left open, read() would not see the end of the pipe when the child dies.
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes the display number and a newline once it accepts clients; a server
    // that does not start closes the pipe by exiting. Waiting is bounded.
    std::string got;
    pollfd p{fds[0], POLLIN, 0};
    while (got.find('\n') == std::string::npos) {
        int r = poll(&p, 1, 20000);
        if (r <= 0) break;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (got.find('\n') == std::string::npos) {
        stop();
        return error_ = "no virtual display: Xvfb is not installed or did not start", false;
    }
    // For example, "99" and a newline become ":99".
    display_ = ":" + got.substr(0, got.find('\n'));
    if (const char* d = std::getenv("DISPLAY")) hadDisplay_ = true, savedDisplay_ = d;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void VirtualDisplay::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int st = 0;
        // Reaps the child, so no zombie is left.
        waitpid(pid_, &st, 0);
        pid_ = -1;
        if (hadDisplay_) setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
}

} // namespace hole::test
