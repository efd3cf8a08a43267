/*
 * Keeps a side file of change lines for a stored text, tied to that text by a hash in its first
 * line. replay compares the hash, hands the lines to the caller and sets ok_ if it took them all;
 * append refuses to write while ok_ is false. A failed append clears ok_, and restart with keep
 * sets it again once a new header is written.
 */
#include "qksdk/Tools/QKJournal.h"

#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

namespace QKSDK::Tools {

namespace {

const std::string kJournalTag = "Tools/QKJournal";

// "#" and the 64-bit FNV-1a of the text in 16 hex digits, and the line's end.
std::string header(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // The line takes 1 + 16 + 1 = 18 characters, 19 with the closing zero. Zero padding keeps that
    // length the same for every hash.
    char out[20];
    std::snprintf(out, sizeof out, "#%016llx\n", static_cast<unsigned long long>(h));
    return out;
}

} // namespace

bool QKJournal::replay(const std::string& stored, const std::function<bool(std::string_view)>& apply) {
    ok_ = false;
    bytes_ = 0;
    std::optional<std::string> text;
    try {
        text = QKTools::ReadAllText(path_);
    } catch (const std::exception& e) {
        QKLog::logWarning(kJournalTag, "journal " + path_ + " unreadable, ignored: " + e.what());
    }
    if (!text) return false;
    seen_ = true;
    const std::string head = header(stored);
    if (text->compare(0, head.size(), head) != 0) return false; // continues another text: already in it
    std::size_t pos = head.size();
    bool clean = true;
    while (pos < text->size()) {
        const std::size_t nl = text->find('\n', pos);
        // With no newline found, && skips apply, so a half-written line never reaches the caller.
        clean = nl != std::string::npos && apply(std::string_view(text->data() + pos, nl - pos));
        if (!clean) break;
        pos = nl + 1;
    }
    if (!clean)
        QKLog::logWarning(kJournalTag, "journal " + path_ + " damaged after " + std::to_string(pos) +
                                    " bytes: the rest is dropped, the document is written whole at the next save");
    ok_ = clean;
    // pos passes a line only after it was applied: one good line of 10 bytes and then a torn one
    // give 18 + 10 = 28.
    bytes_ = pos;
    return clean;
}

bool QKJournal::append(const std::string& lines) {
    if (!ok_) return false;
    if (lines.empty()) return true;
    // Without O_CREAT a missing file is a failure, so no journal can start without its header.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    bool done = fd >= 0;
    const char* data = lines.data();
    std::size_t left = lines.size();
    while (done && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        done = n > 0;
        if (done) {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // Taken before close, which may overwrite errno.
    const int err = errno;
    if (fd >= 0 && ::close(fd) != 0) done = false;
    if (!done) {
        // A torn line may end the journal now: nothing goes after it.
        ok_ = false;
        QKLog::logWarning(kJournalTag, "appending to " + path_ + " failed (" + std::strerror(err) + ")");
        return false;
    }
    bytes_ += lines.size();
    return true;
}

void QKJournal::restart(const std::string& stored, bool keep) {
    ok_ = false;
    bytes_ = 0;
    try {
        if (keep) {
            const std::string head = header(stored);
            // Set before the write, since even a failed one may leave a file that a later call
            // without keep has to delete.
            seen_ = true;
            QKTools::WriteAllText(path_, head);
            ok_ = true;
            bytes_ = head.size();
        } else if (seen_) {
            QKTools::DeleteFile(path_);
            seen_ = false;
        }
    } catch (const std::exception& e) {
        // The old journal names the old text: it is ignored at start.
        QKLog::logWarning(kJournalTag, "journal " + path_ + " not restarted: " + e.what());
    }
}

} // namespace QKSDK::Tools
