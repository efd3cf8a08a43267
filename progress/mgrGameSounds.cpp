// mgrGame: the sound effects that gameplay fires in bursts (each at most once per gap,
// with a vibration for three of them), the vibration switch, and the pooled hit
// effects of the boss-fight views.
#include "progress/mgrGame.h"

#include "progress/ProgressSupport.h"

#include "framework/config/cop_db.h"
#include "framework/pool/Pool.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Transform.h"
#include "services/channel/mgrSdk.h"

namespace sup = progress::support;

int64_t mgrGame::lastPlayEatedSoundTime2 = 0;
int64_t mgrGame::lastPlayEatedSoundTime = 0;
int64_t mgrGame::lastPlayDropSoundTime = 0;
int64_t mgrGame::lastPlayGetMoneySoundTime = 0;

namespace {

// Plays `soundId` unless its mark lies ahead; the mark then moves `gapMs` past now. A
// mark further ahead than one gap means the wall clock went back: it no longer holds.
void playLimited(int64_t& mark, const char* soundId, int64_t gapMs, bool withVibrate) {
    int64_t now = Tools::nowMillisecond();
    if (now - mark < 1 && mark - now <= gapMs) return;
    sup::playSound(soundId);
    if (withVibrate) mgrGame::vibrate();
    mark = now + gapMs;
}

} // namespace

void mgrGame::playEatedSound2() { playLimited(lastPlayEatedSoundTime2, "10009", 100, false); }
void mgrGame::playEatedSound() { playLimited(lastPlayEatedSoundTime, "10002", 150, true); }
void mgrGame::playDropSound() { playLimited(lastPlayDropSoundTime, "10003", 150, true); }
void mgrGame::playGetMoneySound() { playLimited(lastPlayGetMoneySoundTime, "10006", 1000, true); }

// --- vibration ---------------------------------------------------------------------------

void mgrGame::vibrate(const std::string& intensity) {
    if (!getVibrateEnable()) return;
    // The caller's argument is the request's type; the strength is always light.
    mgrSdk::vibrate(intensity, "light", nullptr);
}

void mgrGame::setVibrateEnable(bool value) {
    currSaveInfo.bVibrate = value;
    saveRecord();
    if (value) vibrate(); // a sample, so the player feels what was switched on
}

bool mgrGame::getVibrateEnable() { return currSaveInfo.bVibrate && db::cop_db::isSupportVibrate; }

// --- pooled effects ----------------------------------------------------------------------

std::string mgrGame::getEffectPoolKey(const std::string& path) { return "effect_pool" + path; }

namespace {

void showEffect(kestle::GameObject& obj, float dur, const std::string& effPath, const glm::vec3& pos, float scale) {
    obj.setParent(nullptr, false);
    obj.setActive(true);
    obj.transform().setLocalScale(glm::vec3(scale));
    obj.transform().setLocalPosition(pos);
    mgrGame::tryPoolBack(dur, effPath, kestle::Handle<kestle::GameObject>(&obj));
}

} // namespace

void mgrGame::playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                               const std::string& soundId) {
    if (auto pooled = Pool::Inst().getByKey<kestle::GameObject>(getEffectPoolKey(effPath), false)) {
        showEffect(*pooled, dur, effPath, pos, scale);
    } else {
        mgrDownload::loadRes<res::TemplateAsset>(effPath, "", [effPath, dur, pos, scale](std::shared_ptr<res::TemplateAsset> t) {
            if (!t || !t->get()) {
                kestle::Log::warning("mgrGame.playEffectByPath: effect " + effPath + " did not load, not shown");
                return;
            }
            if (kestle::GameObject* obj = t->instantiate()) showEffect(*obj, dur, effPath, pos, scale);
        });
    }
    // The sound does not wait for the effect to load.
    if (!soundId.empty()) sup::playSound(soundId);
}

void mgrGame::tryPoolBack(float dur, const std::string& path, const kestle::Handle<kestle::GameObject>& item) {
    auto back = [path, item] {
        auto obj = item.lock();
        if (!obj || obj->isDestroyed()) return; // destroyed meanwhile (scene change)
        Pool::Inst().putByKey(getEffectPoolKey(path), obj);
        obj->setActive(false);
        obj->setParent(nullptr, false);
    };
    if (dur <= 0) back();
    else Timer::callLater(dur, back);
}
