/*
 * Reads outline fonts through FreeType and gives glyph metrics in em and coverage bitmaps in
 * pixels. A font is made by FromBytes or FromFile, and Open sets up the face that all later reads
 * use. Glyph caches the metrics per character and style; RenderGlyph sizes its bitmap from them
 * and draws the outline that LoadStyled prepares. Read and LoadStyled share the face's single
 * glyph slot, so each load replaces the outline before it.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/device/Console.h"
#include "engine/ui/GlyphTextures.h"

namespace engine {

// Owns both FreeType handles. The face goes first, because closing the library frees its faces
// too; the null checks cover an Open that failed halfway.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    std::shared_ptr<Font> f(new Font());
    // FreeType reads from this buffer without copying it, so the bytes must stay in place and
    // unchanged as long as the face is open.
    f->bytes_ = std::move(bytes);
    if (!f->Open(error)) return nullptr;
    return f;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read font file " + path;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = FromBytes(std::move(bytes), error);
    // Replaces the family name that Open set. Without a slash, find_last_of gives npos, and npos +
    // 1 wraps to 0, so the whole path is the name.
    if (f) f->SetName(path.substr(path.find_last_of('/') + 1));
    return f;
}

std::shared_ptr<Font> Font::BuiltIn(std::string_view name) {
    return name == "LegacyRuntime.ttf" ? Default() : nullptr;
}

// Loaded at the first call. A failure is kept as well: it is written to the console once and every
// later call returns null.
const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = FromFile(kDefaultPath, &error);
        if (!f) Console::Write("font: " + error);
        return f;
    }();
    return font;
}

bool Font::Open(std::string* error) {
    face_ = std::make_unique<Face>();
    // Dropping face_ also closes the library; a null face_ is what the other methods test for.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        face_.reset();
        return false;
    };
    if (FT_Init_FreeType(&face_->library)) return fail("the font library does not start");
    if (bytes_.empty() || FT_New_Memory_Face(face_->library, bytes_.data(),
                                             static_cast<FT_Long>(bytes_.size()), 0, &face_->face))
        return fail("not a font file");
    FT_Face f = face_->face;
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return fail("not an outline font");
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    // Dividing by the em makes metrics independent of size: an ascender of 1536 in a 2048-unit em
    // becomes 0.75.
    const float em = static_cast<float>(f->units_per_EM);
    ascender_ = static_cast<float>(f->ascender) / em;
    descender_ = static_cast<float>(f->descender) / em;
    lineHeight_ = static_cast<float>(f->height) / em;
    // A font without a usable line height gets its full extent; the descender is normally
    // negative, so 0.75 - (-0.25) gives 1.
    if (!(lineHeight_ > 0)) lineHeight_ = ascender_ - descender_;
    family_ = f->family_name ? f->family_name : "";
    if (GetName().empty()) SetName(family_);
    return true;
}

GlyphMetrics Font::Read(char32_t c) {
    GlyphMetrics g;
    if (!face_) return g;
    FT_Face f = face_->face;
    const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(c));
    ++reads_;
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE)) return g;
    const float em = static_cast<float>(f->units_per_EM);
    const FT_Glyph_Metrics& m = f->glyph->metrics;
    // Index 0 is the font's missing-glyph shape: its box is still measured, but the character
    // counts as absent.
    g.present = index != 0;
    g.advance = static_cast<float>(m.horiAdvance) / em;
    g.xMin = static_cast<float>(m.horiBearingX) / em;
    g.xMax = static_cast<float>(m.horiBearingX + m.width) / em;
    g.yMax = static_cast<float>(m.horiBearingY) / em;
    // The bearing is the top edge above the baseline: with bearing 1400, height 1600 and an em of
    // 2000, yMin is -0.1, below the baseline.
    g.yMin = static_cast<float>(m.horiBearingY - m.height) / em;
    return g;
}

namespace {

// Synthetic styles, in em: how much bold thickens strokes, and the slant of italics.
constexpr double kBoldStrength = 0.04;
constexpr double kItalicSlant = 0.2126;  // tan 12 degrees

}  // namespace

// Leaves the styled outline, in font units, in the face's glyph slot, where the caller must use it
// before the next load. Needs an open face; false when the glyph has no outline.
bool Font::LoadStyled(char32_t c, int style) {
    FT_Face f = face_->face;
    const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(c));
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ||
        f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline& outline = f->glyph->outline;
    if (style & kGlyphItalic) {
        // FreeType matrices are 16.16 fixed point, so 0x10000 is 1. Each point moves right by
        // 0.2126 of its height: 213 units at a height of 1000.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(std::llround(kItalicSlant * 65536.0)), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    if (style & kGlyphBold) {
        const auto strength = static_cast<FT_Pos>(std::llround(kBoldStrength * f->units_per_EM));
        FT_Outline_EmboldenXY(&outline, strength, strength);
    }
    return true;
}

const GlyphMetrics& Font::Glyph(char32_t c, int style) {
    style &= kGlyphBold | kGlyphItalic;
    if (style == kGlyphRegular || !face_) return Glyph(c);
    // Style in the upper 32 bits and character in the lower, so no two pairs share a key.
    const std::uint64_t key = (static_cast<std::uint64_t>(style) << 32) | c;
    auto it = styled_.find(key);
    if (it != styled_.end()) return it->second;
    // Fetched before LoadStyled, since a first read would overwrite the styled outline. If styling
    // fails, the regular box stays.
    GlyphMetrics g = Glyph(c);
    if (g.HasInk() && LoadStyled(c, style)) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face_->face->glyph->outline, &box);
        const float em = static_cast<float>(face_->face->units_per_EM);
        g.xMin = static_cast<float>(box.xMin) / em;
        g.xMax = static_cast<float>(box.xMax) / em;
        g.yMin = static_cast<float>(box.yMin) / em;
        g.yMax = static_cast<float>(box.yMax) / em;
    }
    // Bold widens the step to the next glyph by its stroke strength, 0.5 to 0.54 em, also for
    // glyphs without ink such as spaces.
    if (style & kGlyphBold) g.advance += static_cast<float>(kBoldStrength);
    return styled_.emplace(key, g).first->second;
}

// Clears out first and fills it only at the end, so it stays empty on every failure, including a
// glyph without ink.
bool Font::RenderGlyph(char32_t c, int pixelSize, int pad, GlyphBitmap& out, int style) {
    out = {};
    if (!face_ || pixelSize <= 0 || pad < 0) return false;
    const GlyphMetrics g = Glyph(c, style);
    if (!g.HasInk()) return false;
    const double px = pixelSize;
    const double inkW = (g.xMax - g.xMin) * px, inkH = (g.yMax - g.yMin) * px;
    // Rounded up so no ink is cut off: 0.5 em at 32 pixels with a pad of 2 gives 16 + 4 = 20.
    const int w = static_cast<int>(std::ceil(inkW)) + 2 * pad,
              h = static_cast<int>(std::ceil(inkH)) + 2 * pad;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
    // Needed even after Glyph, which may have answered from its cache without loading anything.
    if (!LoadStyled(c, style)) return false;
    FT_Face f = face_->face;
    // Font units to 26.6 pixels, then the ink box's corner onto (pad, pad).
    FT_Outline& outline = f->glyph->outline;
    // 26.6 coordinates count 64 to the pixel: at 32 pixels and a 2048-unit em, k is 32 * 64 / 2048
    // = 1.
    const double k = px * 64.0 / f->units_per_EM;
    FT_Matrix m{static_cast<FT_Fixed>(std::llround(k * 65536.0)), 0, 0,
                static_cast<FT_Fixed>(std::llround(k * 65536.0))};
    FT_Outline_Transform(&outline, &m);
    FT_Outline_Translate(&outline, static_cast<FT_Pos>(std::llround((pad - g.xMin * px) * 64.0)),
                         static_cast<FT_Pos>(std::llround((pad - g.yMin * px) * 64.0)));
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(h);
    bitmap.width = static_cast<unsigned>(w);
    bitmap.pitch = w;  // first row on top
    bitmap.buffer = rows.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(face_->library, &outline, &bitmap)) return false;
    out.width = w;
    out.height = h;
    out.coverage.resize(rows.size());
    // Turns the rows over, so that row 0 of the coverage is the bottom of the glyph.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w, w,
                    out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * w);
    return true;
}

// Made on first use, so a font that is only measured never creates them.
GlyphTextures& Font::Textures() {
    if (!textures_) textures_ = std::make_unique<GlyphTextures>(*this);
    return *textures_;
}

// Characters below kDirect sit in a flat table, the rest in a map. Absent characters are
// remembered too, so each is read from the face once.
const GlyphMetrics& Font::Glyph(char32_t c) {
    if (c < kDirect) {
        if (!directKnown_[c]) {
            direct_[c] = Read(c);
            directKnown_[c] = true;
        }
        return direct_[c];
    }
    auto it = others_.find(c);
    if (it == others_.end()) it = others_.emplace(c, Read(c)).first;
    return it->second;
}

}  // namespace engine
