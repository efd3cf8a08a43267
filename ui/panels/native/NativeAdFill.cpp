/*
 * Puts a native ad's data into whichever nodes a panel has bound, after shortening its picture
 * address, and swaps in a default picture when the loaded one is too small.
 */
#include "ui/panels/native/NativeAdFill.h"

#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

namespace native_ad {

namespace {
constexpr int TINY_PICTURE = 10;

void setText(wexa::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
} // namespace

std::string pictureUrl(const std::string& url) {
    static const std::string shortForm = "jpg.short.webp";
    std::string out = url;
    // The search resumes after the inserted "jpg", so "a.jpg.short.webp" gives "a.jpg" and
    // replaced text is not matched again.
    for (size_t at = out.find(shortForm); at != std::string::npos; at = out.find(shortForm, at + 3))
        out.replace(at, shortForm.size(), "jpg");
    return out;
}

void fill(const Nodes& n, SdkStruct::NativeData& data) {
    if (!data.url.str().empty()) data.url = SdkStruct::Text(pictureUrl(data.url.str()));
    if (n.advIcon) n.advIcon->setUrl(data.url.str());
    setText(n.advTitle, data.title.str());
    setText(n.advDesc, data.desc.str());
    setText(n.advOrigin, data.adSource.str());
    // Only a null source hides the line; an empty one leaves it visible.
    if (n.advOrigin) n.advOrigin->setVisible(!data.adSource.isNull());
}

bool replaceTinyPicture(const Nodes& n) {
    if (!n.advIcon || n.advIcon->url().empty()) return false;
    const auto& t = n.advIcon->texture();
    // No texture yet means no verdict. A 10 by 10 picture stays, a 9 by 200 one is replaced.
    if (!t || (t->width >= TINY_PICTURE && t->height >= TINY_PICTURE)) return false;
    n.advIcon->setVisible(false);
    if (n.spriteDefaultAdvIcon) n.spriteDefaultAdvIcon->setVisible(true);
    if (n.labelDefaultAdvDesc) {
        n.labelDefaultAdvDesc->setVisible(true);
        n.labelDefaultAdvDesc->setText(n.advDesc ? n.advDesc->text() : "");
    }
    return true;
}

} // namespace native_ad
