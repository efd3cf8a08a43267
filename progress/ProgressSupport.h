// The few framework services the progress state uses, in one place: the save
// record, the wall clock in whole seconds, and the message bus.
#pragma once
#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace progress::support {

// The saved text of `key`, or nothing when the key was never set.
std::optional<std::string> readSave(const std::string& key);
void writeSave(const std::string& key, const std::string& value);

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
