// The saucer's energy (main game panel node cc_comMode19Energy): "能量值：" and the
// energy, and a bar of the energy held to 0..100, refilled on "MSG_UFO_ENERGY_CHANGE".
#pragma once
#include "framework/view/CustomComponent.h"

#include <any>
#include <string>

namespace wexa {
class ProgressBar;
class Text;
} // namespace wexa

class CustomMode19EnergyProgress : public CustomComponent {
public:
    static constexpr const char* URL = "ui://pgame/CustomMode19EnergyProgress";

    wexa::ProgressBar* progressBarExp = nullptr;
    wexa::Text* labelLevel = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void fillData();
    void onMsgUFOEnergyChange(const std::any& data);

    static std::string energyText(int energy);
};
