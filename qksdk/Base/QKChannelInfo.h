// QKChannelInfo: what the channel can do. The channel record is filled by the loaded
// channel module; the SDK record follows configuration switches (refilled on every
// "/sdk/cop_did_change"); the merged view has a capability on only when both say so.
//
//   QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel)->isShareEnabled = true;   // the module writes
//   bool share = QKChannelInfo::getTypeInfo(QKChannelInfo::Type::merge)->isShareEnabled;
#pragma once
#include "qksdk/Tools/QKError.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::Base {

class QKChannelInfo {
public:
    enum class Type { channel = 0, sdk = 1, merge = 2 };
    static inline const std::string TAG = "Base/QKChannelInfo";
    using OpenIdCallback = std::function<void(const std::string&, const std::optional<Tools::QKError>&)>;

    explicit QKChannelInfo(Type type);

    Type type;
    std::string channelUserId;
    std::string appName;
    std::string channelName;
    std::string gameLanguage = "zh-cn";
    std::string equipmentModel;
    std::string platformVersionMessage;
    std::string osVersionMessage;
    int cardType = 0;
    int webglVersion = 1;
    bool isLoginEnabled = false;
    bool isLifeCycleEnabled = false;
    bool isShareEnabled = false;
    bool isSupportRecordShare = false;
    bool isPayEnabled = false;
    bool isSupportVibrate = false;
    bool isSupportOpenUrl = false;
    bool isSupportFollowOfficialAccount = false;
    bool isSupportFavoriteGuide = false;
    bool isSupportInstallShortcut = false;
    bool isSupportTallisorEncrypt = true;
    bool isSupportHeadlineImRank = false;
    bool isSupportLaunchReward = false;
    bool isSupportUserCloudStorage = false;
    bool isSupportJumpList = false;
    bool isSupportUserInfo = false;
    std::function<void(OpenIdCallback)> channelGetOpenIdFunc;

    static const char* typeName(Type t);

    // channel: the record itself (callers may write it); sdk: a copy; merge: a new
    // merged copy on every call.
    static std::shared_ptr<QKChannelInfo> getTypeInfo(Type type);
    // Stores the id; a non-empty one is reported to the statistics ("S_522").
    static void setChannelUserId(const std::string& userId);

    // Test support: fresh channel and SDK records.
    static void resetForTests();

    // The SDK record's switches, read from the configuration.
    void fillFromConfig();
};

} // namespace QKSDK::Base
