// The picture holder of the video share panel (item "ui://main/CustomMaskLoader"): its
// canvas shows an engine texture that the panel hands over (the panel keeps owning it).
#pragma once
#include "framework/view/CustomComponent.h"

#include <memory>
#include <string>

namespace res {
class Texture2D;
}
namespace wexa {
class Loader;
}

class CustomMaskLoader : public CustomComponent {
public:
    static constexpr const char* URL = "ui://main/CustomMaskLoader";

    wexa::Loader* canvas = nullptr;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override {}
    // Shows the texture in the canvas; none clears it.
    void setTexture(const std::shared_ptr<res::Texture2D>& texture);
};
