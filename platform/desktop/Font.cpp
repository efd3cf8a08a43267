/*
 * Keeps one FreeType library and one face, and answers width, glyph and ascender requests from
 * them. The face has a single current size, so each request goes through setSize before it reads
 * anything. Advances are cached by code point and size until another font is opened. FreeType
 * gives these metrics in 64ths of a pixel, hence the divisions by 64.
 */
#include "platform/desktop/Font.h"

#include "platform/kestle/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace desktop {

struct Font::Ft {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int size = 0;
};

Font::Font() : ft_(std::make_unique<Ft>()) {}

Font::~Font() {
    // The face goes first: closing the library also frees its faces, so the other order would
    // release the face twice.
    if (ft_->face) FT_Done_Face(ft_->face);
    if (ft_->lib) FT_Done_FreeType(ft_->lib);
}

bool Font::open(const std::string& path) {
    if (!ft_->lib && FT_Init_FreeType(&ft_->lib) != 0) {
        kestle::Log::error("font: FreeType did not start");
        return false;
    }
    if (ft_->face) FT_Done_Face(ft_->face);
    ft_->face = nullptr;
    // The cached advances were measured with the previous face.
    advances_.clear();
    if (FT_New_Face(ft_->lib, path.c_str(), 0, &ft_->face) != 0) {
        ft_->face = nullptr;
        kestle::Log::warning("font: no font at " + path + "; text widths are estimated");
        return false;
    }
    // A new face has no size chosen yet; 0 matches no size the callers let through, so the next
    // setSize reaches FreeType.
    ft_->size = 0;
    return true;
}

bool Font::isOpen() const { return ft_->face != nullptr; }

float Font::lineWidth(const std::string& s, int px) {
    if (!ft_->face || px <= 0) return 0;
    float w = 0;
    FT_UInt prev = 0;
    bool kern = FT_HAS_KERNING(ft_->face);
    for (size_t i = 0; i < s.size();) {
        char32_t cp = wexa::utf8Next(s, i);
        setSize(px);
        FT_UInt glyph = FT_Get_Char_Index(ft_->face, cp);
        // Kerning needs a pair: prev is 0 at the start of the line and after a character the font
        // lacks.
        if (kern && prev && glyph) {
            FT_Vector k;
            if (FT_Get_Kerning(ft_->face, prev, glyph, FT_KERNING_DEFAULT, &k) == 0) w += k.x / 64.0f;
        }
        prev = glyph;
        auto key = std::make_pair(cp, px);
        auto it = advances_.find(key);
        if (it == advances_.end()) {
            float adv = 0;
            // A glyph that fails to load is cached with width 0 and not tried again.
            if (FT_Load_Glyph(ft_->face, glyph, FT_LOAD_DEFAULT) == 0) adv = ft_->face->glyph->advance.x / 64.0f;
            it = advances_.emplace(key, adv).first;
        }
        w += it->second;
    }
    return w;
}

void Font::setSize(int px) {
    if (ft_->size == px) return;
    FT_Set_Pixel_Sizes(ft_->face, 0, static_cast<FT_UInt>(px));
    ft_->size = px;
}

bool Font::render(char32_t cp, int px, Glyph& out) {
    out = Glyph{};
    if (!ft_->face || px <= 0) return false;
    setSize(px);
    if (FT_Load_Char(ft_->face, cp, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot g = ft_->face->glyph;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.advance = g->advance.x / 64.0f;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    // Rows are copied one by one because FreeType's pitch may be wider than the glyph, while
    // coverage is packed at exactly width bytes per row.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return true;
}

float Font::ascender(int px) {
    if (!ft_->face || px <= 0) return 0;
    setSize(px);
    return ft_->face->size->metrics.ascender / 64.0f;
}

wexa::Text::LineMeasure Font::lineMeasure() {
    return [this](const std::string& line, int size) { return lineWidth(line, size); };
}

} // namespace desktop
