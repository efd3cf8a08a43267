/*
 * Keeps two process-wide capability records, one written by the channel module and one derived
 * from configuration switches, and combines them on request. Both are created on first use,
 * together with a listener that refills the SDK record when the configuration changes. A merged
 * view is a snapshot: it does not follow later changes, so callers should ask again rather than
 * keep it.
 */
#include "qksdk/Base/QKChannelInfo.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Base/QKSdkHooks.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base {

namespace {

struct Records {
    std::shared_ptr<QKChannelInfo> channel;
    std::shared_ptr<QKChannelInfo> sdk;
    std::shared_ptr<Event::QKEvent::QKEventCallBack> listener;
};

// The test on `channel`, rather than an initializer of the static, lets resetForTests empty the
// struct and have the next call build it anew.
Records& records() {
    static Records r;
    if (!r.channel) {
        r.channel = std::make_shared<QKChannelInfo>(QKChannelInfo::Type::channel);
        r.sdk = std::make_shared<QKChannelInfo>(QKChannelInfo::Type::sdk);
        // Looks the record up when the event arrives, so it refills the current SDK record and not
        // one captured at registration.
        r.listener = Event::QKEvent::makeCallBack([](Event::QKEvent&) {
            if (auto sdk = records().sdk) sdk->fillFromConfig();
        });
        Event::QKSDKEventDispatcher::getInstance().addEventListener(QKCop::EVENT_DID_CHANGE, 1, r.listener);
    }
    return r;
}

} // namespace

const char* QKChannelInfo::typeName(Type t) {
    switch (t) {
    case Type::channel: return "channel";
    case Type::sdk: return "sdk";
    case Type::merge: return "merge";
    }
    return "";
}

QKChannelInfo::QKChannelInfo(Type t) : type(t) {
    equipmentModel = Tools::QKTools::CurrentDeviceModel();
    osVersionMessage = Tools::QKTools::OperatingSystem();
    // No graphics device in this build: the OpenGL ES 3 check answers no.
    webglVersion = 1;
    Tools::QKLog::logInfo(TAG, std::string("Init type:") + typeName(t));
    // Only the SDK record reads the configuration; a channel record starts from the defaults in
    // the class until the module writes it.
    if (t == Type::sdk) fillFromConfig();
}

void QKChannelInfo::fillFromConfig() {
    // Only the value 1 turns a switch on; 0 and 2 are both off. The default applies to a missing
    // key, so launch reward and jump list, with a default of 1, are on unless configured
    // otherwise.
    auto on = [](const char* key, int def = 0) { return QKConfig::getIntValue(key, def) == 1; };
    isLoginEnabled = true;
    isLifeCycleEnabled = false;
    isShareEnabled = on("i_sdk_share_mode");
    isSupportRecordShare = on("i_sdk_support_record_share");
    isPayEnabled = on("i_sdk_pay_mode");
    isSupportVibrate = on("i_sdk_phone_vibrate");
    isSupportOpenUrl = on("i_sdk_support_open_url");
    isSupportFollowOfficialAccount = on("i_sdk_support_offical_account");
    isSupportFavoriteGuide = on("i_sdk_support_favorite_guide");
    isSupportInstallShortcut = on("i_sdk_installShortcut_mode");
    isSupportLaunchReward = on("i_sdk_launchReward_mode", 1);
    isSupportJumpList = on("i_sdk_jumplist_mode", 1);
    isSupportUserInfo = true;
}

std::shared_ptr<QKChannelInfo> QKChannelInfo::getTypeInfo(Type type) {
    auto& r = records();
    if (type == Type::channel) return r.channel;
    // A copy, so writing to it does not change the record.
    if (type == Type::sdk) return std::make_shared<QKChannelInfo>(*r.sdk);

    const QKChannelInfo& c = *r.channel;
    const QKChannelInfo& s = *r.sdk;
    auto m = std::make_shared<QKChannelInfo>(Type::channel);
    *m = c;
    // Set after the copy above, which brought the channel's type along.
    m->type = Type::merge;
    m->channelGetOpenIdFunc = nullptr; // functions are not copied into the view
    // Both sides must agree for the fields from here on. Those not listed, such as
    // isLifeCycleEnabled, isSupportUserCloudStorage and the texts, keep the channel's value. A new
    // switch therefore needs its own line here, or the configuration cannot turn it off.
    m->isLoginEnabled = c.isLoginEnabled && s.isLoginEnabled;
    m->isShareEnabled = c.isShareEnabled && s.isShareEnabled;
    m->isSupportRecordShare = c.isSupportRecordShare && s.isSupportRecordShare;
    m->isPayEnabled = c.isPayEnabled && s.isPayEnabled;
    m->isSupportVibrate = c.isSupportVibrate && s.isSupportVibrate;
    m->isSupportOpenUrl = c.isSupportOpenUrl && s.isSupportOpenUrl;
    m->isSupportFollowOfficialAccount = c.isSupportFollowOfficialAccount && s.isSupportFollowOfficialAccount;
    m->isSupportFavoriteGuide = c.isSupportFavoriteGuide && s.isSupportFavoriteGuide;
    m->isSupportInstallShortcut = c.isSupportInstallShortcut && s.isSupportInstallShortcut;
    m->isSupportLaunchReward = c.isSupportLaunchReward && s.isSupportLaunchReward;
    m->isSupportJumpList = c.isSupportJumpList && s.isSupportJumpList;
    m->isSupportUserInfo = c.isSupportUserInfo && s.isSupportUserInfo;
    return m;
}

void QKChannelInfo::setChannelUserId(const std::string& userId) {
    records().channel->channelUserId = userId;
    // The hook may be unset, and calling an empty one would fail. The id is stored in either case,
    // and setting the same id again reports it again.
    if (!userId.empty() && QKSdkHooks::postStatisTypeNameData)
        QKSdkHooks::postStatisTypeNameData({"commonEvent", "S_522", "1", userId, "0"});
}

void QKChannelInfo::resetForTests() {
    auto& r = records();
    r.channel.reset();
    r.sdk.reset();
    r.listener.reset();
}

} // namespace QKSDK::Base
