#pragma once

// Every bound the framework puts on input from outside (files, servers, peers, scripts), in one
// table. A deployment overrides any of them by name in the "limits" object of its settings file
// ({"limits": {"jsonDepth": 256}}); the engine applies them when it takes the settings.
//
// Each layer keeps its own list below; an entry is X(type, name, default, what it bounds).
// Sizes are bytes, times seconds.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Value.h"

// Values, text and the generic readers.
#define PM_LIMITS_BASE(X) \
    X(std::int64_t, jsonDepth, 512, "nesting depth of JSON and binary record documents") \
    /* end */

// Engine: scenes, templates, assets, transports.
#define PM_LIMITS_ENGINE(X) \
    X(std::int64_t, imageSide, 16384, "width or height of a decoded image, in pixels") \
    X(std::int64_t, imagePixels, 64 * 1024 * 1024, "pixels of a decoded image (4 bytes each)") \
    X(std::int64_t, catalogFileSize, 64 * 1024 * 1024, "size of an asset catalog file") \
    X(std::int64_t, catalogHashSize, 1024, "bytes of the \".hash\" answer of a remote catalog") \
    X(std::int64_t, catalogEntries, 1000000, "entries or bundles of one asset catalog") \
    X(std::int64_t, assetEntrySize, 256 * 1024 * 1024, \
      "size of one asset read from a bundle entry or a file") \
    X(std::int64_t, textChars, 1024 * 1024, "UTF-16 units of one text laid out; the rest is not shown") \
    X(std::int64_t, audioSamples, 64 * 1024 * 1024, \
      "samples of a decoded sound, all channels (4 bytes each)") \
    X(std::int64_t, templateDepth, 128, "nesting depth of the nodes of a scene or node template") \
    /* end */

// Core services: schedules, helpers called by scripts.
#define PM_LIMITS_CORE(X) \
    X(std::int64_t, scheduleCatchUp, 1000, \
      "calls one repeating schedule makes up for missed periods in a frame") \
    X(std::int64_t, helperOutputSize, 1 << 20, \
      "values or characters one helper call makes at a caller's request (RandomRange, GetRandomString)") \
    X(std::int64_t, textPatternSteps, 1000000, \
      "steps one match of a script's text pattern may take (the UI text tools); more counts as no match") \
    X(std::int64_t, dispatcherActions, 1 << 18, \
      "actions other threads may leave waiting for the main thread; later posts are refused") \
    /* end */

// Resources, files and codecs.
#define PM_LIMITS_RES(X) \
    X(std::int64_t, decompressedSize, 256 * 1024 * 1024, \
      "bytes one decompression of outside data may produce") \
    X(std::int64_t, patternMatchSteps, 100000, \
      "steps one file-name match may take when a search pattern uses full regular expressions") \
    /* end */

// HTTP, sockets and the native bridges.
#define PM_LIMITS_NET(X) \
    X(std::int64_t, kcpSendSegments, 4096, \
      "segments a KCP connection holds to send, queued or unacknowledged") \
    X(std::int64_t, kcpFragments, 127, "fragments of one KCP message either way (below the receive window)") \
    X(std::int64_t, kcpReceiveBytes, 1024 * 1024, "payload bytes a KCP connection holds while reassembling") \
    X(std::int64_t, kcpDatagramsPerTick, 1024, "datagrams a KCP client takes from its socket in one tick") \
    X(std::int64_t, socketFrameSize, 16 * 1024 * 1024, \
      "bytes after the length field of one incoming socket frame") \
    X(std::int64_t, socketPendingBytes, 64 * 1024 * 1024, \
      "bytes of received socket bodies one connection keeps waiting for the main thread") \
    X(std::int64_t, socketPayloadSize, 64 * 1024 * 1024, \
      "bytes one compressed socket payload may decompress to") \
    X(std::int64_t, socketSendBytes, 64 * 1024 * 1024, \
      "bytes of frames one TCP or TLS connection holds to send; later sends are refused") \
    X(std::int64_t, udpPendingDatagrams, 1024, \
      "datagrams a UDP client keeps waiting for the main thread; the oldest go first") \
    X(std::int64_t, httpBodyBytes, 512 * 1024 * 1024, "body of an HTTP answer or a file read by address") \
    X(std::int64_t, httpRedirects, 10, "redirects followed by one HTTP request") \
    X(std::int64_t, nativeMessageBytes, 1024 * 1024, "size of one answer of the native part") \
    X(std::int64_t, nativeMessageDepth, 64, "nesting depth of one answer of the native part") \
    /* end */

// The Lua state.
#define PM_LIMITS_LUA(X) \
    X(std::int64_t, luaMemory, 1024LL * 1024 * 1024, "bytes the Lua state may allocate (0: no cap)") \
    X(std::int64_t, luaDataDepth, 512, "nesting of Lua tables converted to data and of JSON in Lua") \
    /* end */

// Catalog updates, downloads and hot fix.
#define PM_LIMITS_HOTFIX(X) \
    X(std::int64_t, hotFixFileBytes, 256 * 1024 * 1024, \
      "bytes of one hot-fix file, as served and after decompression") \
    X(std::int64_t, hotFixInFlightBytes, 64 * 1024 * 1024, \
      "bytes the hot-fix files being fetched at once may hold together; a larger file is fetched alone") \
    X(std::int64_t, hotFixManifestBytes, 32 * 1024 * 1024, \
      "bytes of one hot-fix manifest or other file without a digest of its own (\"MRes.txt\")") \
    X(std::int64_t, hotFixConfigBytes, 64 * 1024, \
      "bytes of the hot-fix configuration \"HotFixConfig.txt\" and of one signature file") \
    /* end */

#define PM_LIMITS(X) \
    PM_LIMITS_BASE(X) \
    PM_LIMITS_ENGINE(X) \
    PM_LIMITS_CORE(X) \
    PM_LIMITS_RES(X) \
    PM_LIMITS_NET(X) \
    PM_LIMITS_LUA(X) \
    PM_LIMITS_HOTFIX(X)

namespace base {

struct Limits {
#define PM_LIMIT_FIELD(type, name, def, what) type name = def;
    PM_LIMITS(PM_LIMIT_FIELD)
#undef PM_LIMIT_FIELD
};

// The limits in force. They change only when settings are applied, before any worker starts,
// so readers on other threads need no lock.
const Limits& GetLimits();

// Back to the defaults, then the overrides of a "limits" object (null: defaults only). Returns
// the names it did not know or whose value was not a number, so the caller can report them.
std::vector<std::string> ApplyLimits(const DictPtr& overrides);

}  // namespace base
