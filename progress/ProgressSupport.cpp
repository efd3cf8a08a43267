/*
 * Passes the progress state's requests straight on to the framework's save record, clock, event
 * dispatcher and sound manager, and holds no state of its own. loadSave is the one function with
 * logic: it combines readSave, the caller's parser and writeSave.
 */
#include "progress/ProgressSupport.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/record/FileRecord.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Log.h"

namespace progress::support {

std::optional<std::string> readSave(const std::string& key) { return FileRecord::getData(key); }
void writeSave(const std::string& key, const std::string& value) { FileRecord::setData(key, value); }

bool loadSave(const std::string& key, const std::string& errorPrefix,
              const std::function<void(const std::string& text)>& parse) {
    // A key never set and a key saved as empty text end alike: false, with parse not called and
    // nothing logged.
    std::string text = readSave(key).value_or("");
    if (text.empty()) return false;
    try {
        // What parse has already stored before it throws is not undone here, so on false the
        // caller must clear its own half-filled state.
        parse(text);
        return true;
    } catch (const std::exception& e) {
        kestle::Log::error(errorPrefix + e.what());
        writeSave(key + "_unreadable", text);
        return false;
    }
}

int64_t nowSecond() { return Tools::nowSecond(); }
bool isOneDay(int64_t a, int64_t b) { return Tools::isOneDay(a, b); }
bool isArrivedDay(int year, int month, int day) { return Tools::isArrivedDay(year, month, day); }

void post(const char* name, std::any data) { QKEventDispatcher::DispatchEvent(name, std::move(data)); }
void postNow(const char* name, const std::any& data) { QKEventDispatcher::DispatchEventImm(name, data); }

void playSound(const std::string& soundId) { mgrSound::playSoundById(soundId); }
void toast(const std::string& text) { QKEventDispatcher::DispatchEventImm("UI_SHOW_TIP", text); }

} // namespace progress::support
