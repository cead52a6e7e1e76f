/*
 * Parses JSON text under a nesting bound and converts parsed trees into the generic value type. A
 * cheap character scan first decides whether the parser needs a callback that watches the depth;
 * the parser alone judges whether the text is well formed. Parser exceptions come back as false
 * with a trimmed message.
 */
#include "engine/io/Json.h"

#include <cstdint>

#include "base/Limits.h"

namespace engine {

namespace {

// Whether no container of the text lies deeper than `limit` (strings skipped). Malformed text
// may count wrong; the parser reports it either way.
bool NestedWithin(std::string_view text, std::int64_t limit) {
    std::int64_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 2, [[1]] passes and [[[ fails at its third bracket.
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

}  // namespace

bool ParseJsonBounded(std::string_view text, nlohmann::json& out, std::string& error) {
    const auto maxDepth = base::GetLimits().jsonDepth;
    bool tooDeep = false;
    nlohmann::json::parser_callback_t cb = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) tooDeep = true;
        return !tooDeep;
    };
    // A text within the bound (a quick scan says so) is read without a callback per event, which
    // costs about as much as the reading itself.
    const bool within = NestedWithin(text, maxDepth);
    try {
        out = within ? nlohmann::json::parse(text.begin(), text.end())
                     : nlohmann::json::parse(text.begin(), text.end(), cb);
    } catch (const nlohmann::json::exception& e) {
        error = JsonErrorText(e);
        return false;
    }
    // A callback that returns false discards values instead of throwing, so the parse can end
    // normally with a partial tree; the flag turns that into an error.
    if (tooDeep) {
        error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
        out = nullptr;
        return false;
    }
    return true;
}

std::string JsonErrorText(const nlohmann::json::exception& e) {
    std::string s = e.what();
    if (!s.empty() && s[0] == '[') {
        const auto close = s.find("] ");
        // Without a closing marker the message stays whole.
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}

base::Value JsonToValue(const nlohmann::json& j) {
    using t = nlohmann::json::value_t;
    switch (j.type()) {
        case t::boolean:
            return j.get<bool>();
        case t::number_integer: {
            auto i = j.get<std::int64_t>();
            // -5 becomes 32 bits wide, -3000000000 stays at 64.
            if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<std::int32_t>(i);
            return i;
        }
        // The parser stores non-negative integers as unsigned, so 7 is narrowed here, not above.
        case t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            if (u <= INT32_MAX) return static_cast<std::int32_t>(u);
            return static_cast<std::int64_t>(u);
        }
        case t::number_float:
            return j.get<double>();
        case t::string:
            return j.get<std::string>();
        case t::array: {
            auto l = base::MakeList();
            l->reserve(j.size());
            for (const auto& e : j) l->push_back(JsonToValue(e));
            return l;
        }
        case t::object: {
            auto d = base::MakeDict();
            for (auto it = j.begin(); it != j.end(); ++it) d->Set(it.key(), JsonToValue(it.value()));
            return d;
        }
        // Null ends up here as a default-constructed value.
        default:
            return {};
    }
}

}  // namespace engine
