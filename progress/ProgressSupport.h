// The few framework services the progress state uses, in one place: the save
// record, the wall clock in whole seconds, and the message bus.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace progress::support {

// The saved text of `key`, or nothing when the key was never set.
std::optional<std::string> readSave(const std::string& key);
void writeSave(const std::string& key, const std::string& value);
// Reads the saved text of `key` and hands it to `parse`. When `parse` throws, logs
// `errorPrefix` + the reason and keeps the text under key + "_unreadable" (the caller's
// fresh record will be saved over the key). False when nothing was read.
bool loadSave(const std::string& key, const std::string& errorPrefix,
              const std::function<void(const std::string& text)>& parse);

// Local wall-clock seconds since 0001-01-01 00:00 (the saved time scale).
int64_t nowSecond();
// Same calendar day (local) for two values of nowSecond.
bool isOneDay(int64_t a, int64_t b);
// The local date has reached year-month-day.
bool isArrivedDay(int year, int month, int day);

// Message bus: at the next pump / at once.
void post(const char* name, std::any data = {});
void postNow(const char* name, const std::any& data = {});

// Plays a sound of the sound table by id.
void playSound(const std::string& soundId);
// A short toast.
void toast(const std::string& text);

} // namespace progress::support
