// The video libraries of the game player, loaded at their first use (see LibraryLoader.h): a run
// that plays no video never maps libogg and libtheoradec. Without them every clip fails to load.

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstring>

#include "LibraryLoader.h"

namespace {

// clang-format off
#define PM_OGG_FUNCTIONS(X) \
    X(ogg_sync_init) X(ogg_sync_clear) X(ogg_sync_buffer) X(ogg_sync_wrote) X(ogg_sync_pageout) \
    X(ogg_page_bos) X(ogg_page_eos) X(ogg_page_serialno) \
    X(ogg_stream_init) X(ogg_stream_clear) X(ogg_stream_pagein) X(ogg_stream_packetout)
// Each name here has a definition of the same name below, so the list and the definitions must
// change together.
#define PM_THEORA_FUNCTIONS(X) \
    X(th_info_init) X(th_info_clear) X(th_comment_init) X(th_comment_clear) X(th_decode_headerin) \
    X(th_setup_free) X(th_decode_alloc) X(th_decode_free) X(th_decode_packetin) X(th_decode_ycbcr_out)
// clang-format on
PM_LAZY_LIBRARY(Ogg, OggLib, "libogg.so.0", PM_OGG_FUNCTIONS)
PM_LAZY_LIBRARY(Theora, TheoraLib, "libtheoradec.so.1", PM_THEORA_FUNCTIONS)

}  // namespace

extern "C" {

// Without the library the states are zeroed, so clearing them later is harmless.
int ogg_sync_init(ogg_sync_state* oy) {
    // A null pointer selects the fallback. This is written out because the fallback must fill the
    // caller's struct as well as return a value.
    if (auto f = OggLib().ogg_sync_init) return f(oy);
    std::memset(oy, 0, sizeof *oy);
    // libogg returns 0 on success, so any other value tells the caller that the setup failed.
    return -1;
}

// The last argument is the result without the library. A null buffer stops a caller before it
// copies data in, and 0 from ogg_sync_pageout means that no page is ready.
PM_FORWARD(OggLib, int, ogg_sync_clear, (ogg_sync_state * oy), (oy), 0)
PM_FORWARD(OggLib, char*, ogg_sync_buffer, (ogg_sync_state * oy, long size), (oy, size), nullptr)
PM_FORWARD(OggLib, int, ogg_sync_wrote, (ogg_sync_state * oy, long bytes), (oy, bytes), -1)
PM_FORWARD(OggLib, int, ogg_sync_pageout, (ogg_sync_state * oy, ogg_page* og), (oy, og), 0)
PM_FORWARD(OggLib, int, ogg_page_bos, (const ogg_page* og), (og), 0)
PM_FORWARD(OggLib, int, ogg_page_eos, (const ogg_page* og), (og), 0)
PM_FORWARD(OggLib, int, ogg_page_serialno, (const ogg_page* og), (og), 0)

int ogg_stream_init(ogg_stream_state* os, int serialno) {
    if (auto f = OggLib().ogg_stream_init) return f(os, serialno);
    // The struct holds heap pointers that ogg_stream_clear would free, so they must not keep stack
    // garbage.
    std::memset(os, 0, sizeof *os);
    return -1;
}

// Without the library ogg_stream_packetout gives -1, never the 1 that announces a packet.
PM_FORWARD(OggLib, int, ogg_stream_clear, (ogg_stream_state * os), (os), 0)
PM_FORWARD(OggLib, int, ogg_stream_pagein, (ogg_stream_state * os, ogg_page* og), (os, og), -1)
PM_FORWARD(OggLib, int, ogg_stream_packetout, (ogg_stream_state * os, ogg_packet* op), (os, op), -1)

void th_info_init(th_info* info) {
    // This returns void and cannot report a missing library; the failure shows at
    // th_decode_headerin instead.
    if (auto f = TheoraLib().th_info_init)
        f(info);
    else
        std::memset(info, 0, sizeof *info);
}

PM_FORWARD_VOID(TheoraLib, th_info_clear, (th_info * info), (info))

void th_comment_init(th_comment* tc) {
    // Zeroing also sets the comment count to 0, so a loop over the comments does nothing.
    if (auto f = TheoraLib().th_comment_init)
        f(tc);
    else
        std::memset(tc, 0, sizeof *tc);
}

// TH_EFAULT is negative, as a header error must be: th_decode_headerin returns 0 once the headers
// are finished, and th_decode_packetin returns 0 for success.
PM_FORWARD_VOID(TheoraLib, th_comment_clear, (th_comment * tc), (tc))
PM_FORWARD(TheoraLib, int, th_decode_headerin,
           (th_info * info, th_comment* tc, th_setup_info** setup, ogg_packet* op), (info, tc, setup, op),
           TH_EFAULT)
PM_FORWARD_VOID(TheoraLib, th_setup_free, (th_setup_info * setup), (setup))
PM_FORWARD(TheoraLib, th_dec_ctx*, th_decode_alloc, (const th_info* info, const th_setup_info* setup),
           (info, setup), nullptr)
PM_FORWARD_VOID(TheoraLib, th_decode_free, (th_dec_ctx * dec), (dec))
PM_FORWARD(TheoraLib, int, th_decode_packetin, (th_dec_ctx * dec, const ogg_packet* op, ogg_int64_t* granpos),
           (dec, op, granpos), TH_EFAULT)
PM_FORWARD(TheoraLib, int, th_decode_ycbcr_out, (th_dec_ctx * dec, th_ycbcr_buffer ycbcr), (dec, ycbcr),
           TH_EFAULT)

}  // extern "C"
