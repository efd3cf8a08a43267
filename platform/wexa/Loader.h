// A loader shows a picture named by a url: a package item ("ui://pkg/item") or an
// external address. External pictures go through loadExternal(), which a replaceable
// loader class (Factory::setLoaderClass) overrides; it answers later with
// onExternalLoadSuccess or onExternalLoadFailed. freeExternal releases a picture the
// loader no longer shows.
#pragma once
#include "platform/wexa/Image.h"
#include "platform/wexa/Text.h"

namespace wexa {

enum class LoaderFill { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

class Loader : public Node {
public:
    Loader();
    ~Loader() override;

    const std::string& url() const { return url_; }
    void setUrl(const std::string& url);
    // The picture shown now (none while loading or after a failure).
    const TexturePtr& texture() const { return texture_; }
    // Shows a picture directly (the url is cleared).
    void setTexture(TexturePtr t);

    LoaderFill fill() const { return fill_; }
    void setFill(LoaderFill f) { fill_ = f; }
    AlignH align() const { return align_; }
    void setAlign(AlignH a) { align_ = a; }
    AlignV verticalAlign() const { return valign_; }
    void setVerticalAlign(AlignV a) { valign_ = a; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a) { autoSize_ = a; }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { color_ = c; }
    // Partial drawing, as for images.
    const Fill& fillInfo() const { return fillInfo_; }
    void setFillMethod(FillMethod m) { fillInfo_.method = m; }
    float fillAmount() const { return fillInfo_.amount; }
    void setFillAmount(float a) { fillInfo_.amount = a < 0 ? 0 : (a > 1 ? 1 : a); }

    // True once an external load failed for the current url.
    bool loadFailed() const { return failed_; }

    void dispose() override;

protected:
    // Starts loading the external url(); the base does nothing (no picture).
    virtual void loadExternal() {}
    // Releases a picture that came from loadExternal; the base drops it.
    virtual void freeExternal(const TexturePtr&) {}
    void onExternalLoadSuccess(TexturePtr t);
    void onExternalLoadFailed();

private:
    void clearContent();
    std::string url_;
    TexturePtr texture_;
    bool external_ = false, failed_ = false;
    LoaderFill fill_ = LoaderFill::None;
    AlignH align_ = AlignH::Left;
    AlignV valign_ = AlignV::Top;
    bool autoSize_ = false;
    std::uint32_t color_ = 0xffffffff;
    Fill fillInfo_;
};

} // namespace wexa
