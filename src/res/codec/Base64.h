#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace PModule {

// Standard Base64 with padding, as the codecs exchange it.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Accepts blanks (space, tab, CR, LF) anywhere, as standard decoders do; anything else
// that is not whole padded Base64 raises CodecError.
base::Bytes Base64Decode(std::string_view text);

}  // namespace PModule
