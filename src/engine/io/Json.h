#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Value.h"

namespace engine {

// Parses JSON from outside (catalogs, asset files) with the nesting depth bounded by the
// limits. False with a one-line reason on malformed or too deeply nested text.
bool ParseJsonBounded(std::string_view text, nlohmann::json& out, std::string& error);

// The reader's message without its library prefix: "parse error at line 3, column 7: ...".
std::string JsonErrorText(const nlohmann::json::exception& e);

// The generic value of a JSON tree: objects in document order, integers as 32 bits when they fit.
base::Value JsonToValue(const nlohmann::json& j);

}  // namespace engine
