// QKFrameSaver: documents changed on hot paths are marked dirty and written once, however
// often they change in between, and at once when the app goes to the background or quits
// (the engine shuts down). Without a running engine a mark writes at once, so tools and
// tests that run no frames keep today's behaviour.
//
//   static const auto id = QKFrameSaver::add("prefs", QKFrameSaver::ORDER_STORAGE, [] { return write(); });
//   QKFrameSaver::markDirty(id);          // any number of times: one write
//
// When a document is written depends on its order:
//   ORDER_RECORD_DATA  a member of the game's save record (a progress manager's text):
//                      written into the record just before the record itself is written
//                      (its 0.5 s tick, a pause, the quit), so a swallow costs no
//                      serialisation; see flushRecordData();
//   ORDER_DOCUMENT     a document of its own (the ad counters): written at the end of the
//                      frame, after every behaviour's onAfterFrame;
//   ORDER_STORAGE      a storage file that holds other documents (the preferences file,
//                      which holds the save record on some channels): written at the
//                      end of the frame after the documents above it.
// A writer returns false when its write failed (a full disk): the document stays dirty
// and is tried again at the next frame, and once more at quit. Main thread only.
#pragma once
#include <functional>
#include <string>

namespace QKSDK::Tools {

class QKFrameSaver {
public:
    using Id = int;
    static constexpr int ORDER_RECORD_DATA = 0;
    static constexpr int ORDER_DOCUMENT = 10;
    static constexpr int ORDER_STORAGE = 20;

    static Id add(std::string name, int order, std::function<bool()> write);
    static void remove(Id id);
    // False only when no engine runs and the write made at once failed (it stays
    // marked); the caller may report it.
    static bool markDirty(Id id);
    static bool isDirty(Id id);
    // Drops a pending write: the state it would have written was thrown away.
    static void discard(Id id);
    // Writes this document now when it is dirty; true when nothing is left to write.
    static bool flush(Id id);
    // The save record's members, before the record is written.
    static bool flushRecordData();
    // The end of a frame: the documents and the storage files.
    static bool flushFrameEnd();
    // Everything now, by rising order (pause, quit); true when all were written.
    static bool flushAll();
};

} // namespace QKSDK::Tools
