#pragma once

#include "engine/object/Component.h"

namespace PModule {

// A holder for compression experiments; it does nothing.
class TestCompression : public engine::Component {};

}  // namespace PModule
