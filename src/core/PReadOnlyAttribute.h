#pragma once

#include "base/Value.h"

namespace PModule {

// Editor markers for serialised fields (shown read-only, singly or as a group between the begin
// and end markers). The running application ignores them.
class PReadOnlyAttribute : public base::Object {};
class PBeginReadOnlyGroupAttribute : public base::Object {};
class PEndReadOnlyGroupAttribute : public base::Object {};

}  // namespace PModule
