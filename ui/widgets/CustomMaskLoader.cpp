/*
 * Puts a shared engine texture into the canvas loader by wrapping it in a new wexa::Texture on
 * each call.
 */
#include "ui/widgets/CustomMaskLoader.h"

#include "framework/res/ResAssets.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Loader.h"

void CustomMaskLoader::getExportNodeNames() { ExportViewTool::bindNode(*this, getSourceName(), "canvas", canvas); }

void CustomMaskLoader::setTexture(const std::shared_ptr<res::Texture2D>& texture) {
    if (!canvas) return;
    if (!texture) {
        canvas->setTexture(nullptr);
        return;
    }
    // The wrapper copies name and size at this moment, so a texture whose size changes later has
    // to be handed over again.
    auto t = std::make_shared<wexa::Texture>();
    t->name = texture->name();
    t->width = texture->width();
    t->height = texture->height();
    t->native = texture; // shared: releasing the wrapper leaves the panel's texture alone
    canvas->setTexture(t);
}
