// What the SDK debug panel's controls ask for: the panel (QKGoldFingerPanel) holds no
// debug logic and hands every action to its listener, which QKGoldFingerManager
// implements. Developer builds only.
#pragma once
#if HOLE_DEBUG_TOOLS
#include <nlohmann/json.hpp>

#include <string>

namespace QKSDK::GoldFinger {

class QKGoldFingerPanelListener {
public:
    virtual ~QKGoldFingerPanelListener() = default;
    // `type` is one of QKGoldFingerManager's CLICK_TYPE_ actions; the panel passes no data.
    virtual void onClick(int type, const nlohmann::ordered_json& data) = 0;
    virtual void onClose() = 0;
    virtual void onKeyBoardSwitchClick() = 0;
    virtual void onKeyboardClick(const std::string& value) = 0;
    virtual void onGameVersionClick() = 0;
    virtual void onCopClick(int type) = 0;
    virtual void onCityIdSelect(const std::string& cityId) = 0;
    virtual void onTemplateIdChanged(const std::string& templateId) = 0;
    virtual void onCopDebugSwitchClick(bool isCopDebugOpen) = 0;
    virtual void onTestStatisticSwitchClick(bool isTestStatisticsOpen) = 0;
    virtual void onTestUserIdChanged(const std::string& testUserId) = 0;
    virtual void onGameGoldFingerVerifyClick() = 0;
    virtual void onCConfigClick() = 0;
};

} // namespace QKSDK::GoldFinger
#endif
