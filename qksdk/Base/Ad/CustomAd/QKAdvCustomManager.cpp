/*
 * Drives the custom ad items with a one-second loop that ticks the shared strip manager.
 */
#include "qksdk/Base/Ad/CustomAd/QKAdvCustomManager.h"

#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"

namespace QKSDK::Base::Ad {

void QKAdvCustomManager::Init() {
    Tools::QKLog::logInfo("QKAdvCustomManager", "Init");
    const uint64_t gen = ++generation_;
    // The captured number stops this loop from ticking once a later Init() has started its own.
    Tools::QKTimer::callLoop(1.0f, [gen] {
        if (gen == generation_ && HasInstance()) Instance().core.tick();
    });
}

} // namespace QKSDK::Base::Ad
