#pragma once

#include <span>
#include <string_view>

#include "base/Value.h"

namespace PModule {

// The entry points of the iOS plug-in. This build calls none of them; each does nothing and
// answers a fixed default, so the iOS variant's scripts find them.
class IOSNative {
public:
    enum class Answer { Nothing, False, True, NullText, EmptyText, ClientVersion, ClientBuild };
    struct Entry {
        std::string_view name;
        Answer answer;
    };

    static std::span<const Entry> Entries();
    // The default an entry point answers; null for an unknown name.
    static base::Value Call(std::string_view name);
};

void RegisterIOSNativeTypes();

}  // namespace PModule
