#include "engine/io/Json.h"

#include "base/Limits.h"

namespace engine {

bool ParseJsonBounded(std::string_view text, nlohmann::json& out, std::string& error) {
    const auto maxDepth = base::GetLimits().jsonDepth;
    bool tooDeep = false;
    nlohmann::json::parser_callback_t cb = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > maxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        out = nlohmann::json::parse(text.begin(), text.end(), cb);
    } catch (const nlohmann::json::exception& e) {
        error = JsonErrorText(e);
        return false;
    }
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
            if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<std::int32_t>(i);
            return i;
        }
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
        default:
            return {};
    }
}

}  // namespace engine
