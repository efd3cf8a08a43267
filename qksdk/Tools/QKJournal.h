// QKJournal: the changes to a stored document since it was last written whole, appended
// to a file beside it, so that a long document is not rewritten for each change.
//
//   QKJournal j(path);
//   j.replay(storedText, [&](std::string_view line) { return apply(line); }); // at start
//   if (!j.append(lines)) writeWholeAndRestart();                             // a change
//   j.restart(newStoredText);                                                 // after a whole write
//
// The file's first line names the stored text it continues ("#" and a 64-bit hash in 16
// hex digits); each change is one line ending in "\n". A journal is replayed over that
// text only, so one left by a crash after a whole write is ignored, and the replay stops
// at a torn or refused line. Nothing is appended after such a line or after a failed
// append (ok() turns false): the owner writes the document whole and restarts the
// journal. Appends are not synced, like the storage writes of the documents using it.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace QKSDK::Tools {

class QKJournal {
public:
    explicit QKJournal(std::string path) : path_(std::move(path)) {}

    // Applies the journal's lines over `stored`; `apply` refuses a line by returning
    // false. True when the journal continues `stored` and every line was applied.
    bool replay(const std::string& stored, const std::function<bool(std::string_view)>& apply);
    // Appends lines ("...\n" each); false (and not ok() any more) when it failed.
    bool append(const std::string& lines);
    // A new journal continuing `stored`, just written whole; an empty one when `keep` is
    // false (the document is short enough to be written whole each time).
    void restart(const std::string& stored, bool keep = true);

    bool ok() const { return ok_; }
    std::size_t bytes() const { return bytes_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool ok_ = false;
    bool seen_ = false; // a file may exist
    std::size_t bytes_ = 0;
};

} // namespace QKSDK::Tools
