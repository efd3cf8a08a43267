// What the game may read about the device: a stable unique id, the model and the
// operating system. On this machine they come from the system (the id is a hash of
// /etc/machine-id, never the raw value); tests and the app may set them.
#pragma once
#include <string>

namespace kestle {

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
    static std::string operatingSystem();
    static void setDeviceUniqueIdentifier(std::string id);
    static void setDeviceModel(std::string m);
    static void setOperatingSystem(std::string os);
    // Back to the values read from the system.
    static void reset();
};

} // namespace kestle
