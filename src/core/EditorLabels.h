#pragma once

#include <string>

namespace PModule {

// Text helpers for editor labels.
class PInspectorUtility {
public:
    // "1 item", "0 items".
    static std::string Pluralize(int n, const std::string& singular, const std::string& plural);
    static std::string PluralThenS(int n) { return n == 1 ? "" : "s"; }
    static inline const std::string EmDash = "\xE2\x80\x94";
};

// Registers the inspector helpers: the field metadata, the inspector event and the text helpers.
void RegisterInspectorTypes();

}  // namespace PModule
