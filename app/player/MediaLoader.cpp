// The sound-file and font libraries of the game player, loaded at their first use (see
// LibraryLoader.h): a run that decodes no clip and lays out no text never maps libsndfile, its
// codecs, FreeType and the image and compression libraries FreeType needs.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <sndfile.h>

#include "LibraryLoader.h"

namespace {

// clang-format off
#define PM_SNDFILE_FUNCTIONS(X) X(sf_open_virtual) X(sf_close) X(sf_error) X(sf_readf_float) X(sf_strerror)
// Each name here becomes both a pointer in the table and the symbol looked up in the library:
// X(FT_Done_Face) gives a field FT_Done_Face, filled by looking up "FT_Done_Face". A function
// forwarded below must therefore be in its library's list, or its forwarder does not compile.
#define PM_FREETYPE_FUNCTIONS(X) \
    X(FT_Init_FreeType) X(FT_Done_FreeType) X(FT_New_Memory_Face) X(FT_Done_Face) X(FT_Select_Charmap) \
    X(FT_Get_Char_Index) X(FT_Load_Glyph) X(FT_Outline_Transform) X(FT_Outline_Translate) X(FT_Outline_Get_Bitmap) \
    X(FT_Outline_EmboldenXY) X(FT_Outline_Get_CBox)
// clang-format on
PM_LAZY_LIBRARY(SndFile, SndFileLib, "libsndfile.so.1", PM_SNDFILE_FUNCTIONS)
PM_LAZY_LIBRARY(FreeType, FreeTypeLib, "libfreetype.so.6", PM_FREETYPE_FUNCTIONS)

constexpr const char* kNoSndFile = "libsndfile is not available";

}  // namespace

extern "C" {

// These definitions carry the libraries' own names and signatures, so callers use the usual
// headers and the first call opens the library. The parentheses around parameters and arguments
// keep their commas inside one macro argument. Fallbacks let a caller fail in its normal way:
// opening gives null, reading gives 0 frames, which looks like the end of the data, and
// sf_strerror gives a fixed text.
PM_FORWARD(SndFileLib, SNDFILE*, sf_open_virtual, (SF_VIRTUAL_IO * io, int mode, SF_INFO* info, void* user),
           (io, mode, info, user), nullptr)
PM_FORWARD(SndFileLib, int, sf_close, (SNDFILE * file), (file), 0)
PM_FORWARD(SndFileLib, int, sf_error, (SNDFILE * file), (file), SF_ERR_SYSTEM)
PM_FORWARD(SndFileLib, sf_count_t, sf_readf_float, (SNDFILE * file, float* frames, sf_count_t count),
           (file, frames, count), 0)
PM_FORWARD(SndFileLib, const char*, sf_strerror, (SNDFILE * file), (file), kNoSndFile)
PM_FORWARD(FreeTypeLib, FT_Error, FT_Init_FreeType, (FT_Library * library), (library),
           FT_Err_Cannot_Open_Resource)
PM_FORWARD(FreeTypeLib, FT_Error, FT_Done_FreeType, (FT_Library library), (library),
           FT_Err_Invalid_Library_Handle)
PM_FORWARD(FreeTypeLib, FT_Error, FT_New_Memory_Face,
           (FT_Library library, const FT_Byte* base, FT_Long size, FT_Long index, FT_Face* face),
           (library, base, size, index, face), FT_Err_Invalid_Library_Handle)
PM_FORWARD(FreeTypeLib, FT_Error, FT_Done_Face, (FT_Face face), (face), FT_Err_Invalid_Face_Handle)
PM_FORWARD(FreeTypeLib, FT_Error, FT_Select_Charmap, (FT_Face face, FT_Encoding encoding), (face, encoding),
           FT_Err_Invalid_Face_Handle)
PM_FORWARD(FreeTypeLib, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong code), (face, code), 0)
PM_FORWARD(FreeTypeLib, FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph, FT_Int32 flags),
           (face, glyph, flags), FT_Err_Invalid_Face_Handle)
PM_FORWARD_VOID(FreeTypeLib, FT_Outline_Transform, (const FT_Outline* outline, const FT_Matrix* matrix),
                (outline, matrix))
PM_FORWARD_VOID(FreeTypeLib, FT_Outline_Translate, (const FT_Outline* outline, FT_Pos x, FT_Pos y),
                (outline, x, y))
PM_FORWARD(FreeTypeLib, FT_Error, FT_Outline_EmboldenXY,
           (FT_Outline * outline, FT_Pos xstrength, FT_Pos ystrength), (outline, xstrength, ystrength),
           FT_Err_Invalid_Outline)

void FT_Outline_Get_CBox(const FT_Outline* outline, FT_BBox* cbox) {
    // Written out by hand because the function returns nothing but fills the caller's box. The
    // void forwarder would leave that box unset when the library is missing; here it becomes all
    // zeros, so its width and height come out as 0.
    if (auto f = FreeTypeLib().FT_Outline_Get_CBox)
        f(outline, cbox);
    else if (cbox)
        *cbox = {};
}

// Without the library the bitmap is left untouched, and the error code is the only sign that
// nothing was drawn.
PM_FORWARD(FreeTypeLib, FT_Error, FT_Outline_Get_Bitmap,
           (FT_Library library, FT_Outline* outline, const FT_Bitmap* bitmap), (library, outline, bitmap),
           FT_Err_Invalid_Library_Handle)

}  // extern "C"
