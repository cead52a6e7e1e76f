// The typed mapper, the configurable serializer and the JSON object tree, over nlohmann::ordered_json.

#include <algorithm>
#include <string>
#include <vector>

#include "base/Limits.h"
#include "base/Text.h"
#include "core/PDataParse.h"

namespace PModule {

using nlohmann::ordered_json;

namespace dataparse_detail {

int MaxDepth() {
    return static_cast<int>(std::clamp<std::int64_t>(base::GetLimits().jsonDepth, 1, 1 << 20));
}

std::string TooDeep(const char* what) {
    return std::string(what) + " nested deeper than " + std::to_string(MaxDepth()) + " levels";
}

ordered_json ParseTree(std::string_view json) {
    // nlohmann parses without recursion, but writing and converting the tree recurse.
    const int max = MaxDepth();
    ordered_json::parser_callback_t bound = [max](int depth, ordered_json::parse_event_t, ordered_json&) {
        if (depth > max) throw DataParseError(TooDeep("JSON"));
        return true;
    };
    return ordered_json::parse(json.begin(), json.end(), bound);
}

namespace {

// The tree builder with a bound on nesting: the CBOR reader recurses once per level, so the
// bound must hold before a level is entered.
class BoundedBuilder {
public:
    explicit BoundedBuilder(ordered_json& root) : dom_(root, true) {}
    using number_integer_t = ordered_json::number_integer_t;
    using number_unsigned_t = ordered_json::number_unsigned_t;
    using number_float_t = ordered_json::number_float_t;
    using string_t = ordered_json::string_t;
    using binary_t = ordered_json::binary_t;

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool key(string_t& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class E>
    bool parse_error(std::size_t pos, const std::string& token, const E& ex) {
        return dom_.parse_error(pos, token, ex);
    }

private:
    bool Enter() {
        if (++depth_ > max_) throw DataParseError(TooDeep("Binary record"));
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<ordered_json> dom_;
    int depth_ = 0;
    const int max_ = MaxDepth();
};

}  // namespace

ordered_json ParseBinaryTree(const std::vector<std::uint8_t>& cbor) {
    ordered_json root;
    BoundedBuilder builder(root);
    ordered_json::sax_parse(cbor, &builder, ordered_json::input_format_t::cbor, true);
    return root;
}

std::string ScalarText(const ordered_json& j) {
    switch (j.type()) {
        case ordered_json::value_t::string:
            return j.get_ref<const std::string&>();
        case ordered_json::value_t::boolean:
            return base::BoolText(j.get<bool>());
        case ordered_json::value_t::number_integer:
            return std::to_string(j.get<std::int64_t>());
        case ordered_json::value_t::number_unsigned:
            return std::to_string(j.get<std::uint64_t>());
        case ordered_json::value_t::number_float:
            return base::FormatRoundTrip(j.get<double>());
        case ordered_json::value_t::null:
            return {};
        default:
            throw DataParseError("expected a text value, found " + std::string(j.type_name()));
    }
}

std::string DumpTree(const ordered_json& j, JsonFormatting formatting) {
    return j.dump(formatting == JsonFormatting::Indented ? 2 : -1, ' ', false,
                  ordered_json::error_handler_t::replace);
}

void RemoveNullMembers(ordered_json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end();) {
            if (it->is_null()) {
                it = j.erase(it);
            } else {
                RemoveNullMembers(*it);
                ++it;
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) RemoveNullMembers(e);
    }
}

namespace {

class TreeBuilder {
public:
    // False when the value is a container met again on the way down (or nested too deep).
    bool Build(const base::Value& v, ordered_json& out, int depth) {
        switch (v.Kind()) {
            case base::ValueKind::Null:
                out = nullptr;
                return true;
            case base::ValueKind::Bool:
                out = v.AsBool();
                return true;
            case base::ValueKind::Int:
            case base::ValueKind::Int64:
                out = v.AsInt64();
                return true;
            case base::ValueKind::Double:
                out = v.AsDouble();
                return true;
            case base::ValueKind::String:
                out = v.AsString();
                return true;
            case base::ValueKind::Bytes: {
                out = ordered_json::array();
                for (std::uint8_t b : *v.AsBytes()) out.push_back(b);
                return true;
            }
            case base::ValueKind::List: {
                const base::List* list = v.AsList().get();
                if (!Enter(list, depth)) return false;
                out = ordered_json::array();
                for (const base::Value& e : *list) {
                    ordered_json item;
                    if (Build(e, item, depth + 1)) out.push_back(std::move(item));
                }
                path_.pop_back();
                return true;
            }
            case base::ValueKind::Dict: {
                const base::Dict* dict = v.AsDict().get();
                if (!Enter(dict, depth)) return false;
                out = ordered_json::object();
                for (const auto& [k, e] : *dict) {
                    ordered_json item;
                    if (Build(e, item, depth + 1)) out[k] = std::move(item);
                }
                path_.pop_back();
                return true;
            }
            case base::ValueKind::Object:
                if (auto token = v.As<JToken>())
                    out = token->Json();
                else
                    out = base::ToText(v);
                return true;
            case base::ValueKind::Function:
                out = base::ToText(v);
                return true;
        }
        return true;
    }

private:
    bool Enter(const void* container, int depth) {
        if (depth >= MaxDepth()) return false;
        for (const void* p : path_)
            if (p == container) return false;
        path_.push_back(container);
        return true;
    }

    std::vector<const void*> path_;
};

}  // namespace

ordered_json ValueToTree(const base::Value& v) {
    ordered_json out;
    TreeBuilder().Build(v, out, 0);
    return out;
}

void LogWarning(std::string_view format, const char* what) {
    PDebug::LogWarning(format, what);
}

}  // namespace dataparse_detail

// ---- JToken ----

namespace {
const ordered_json kNullJson;
}

JToken::JToken(ordered_json json) : root_(std::make_shared<ordered_json>(std::move(json))) {}

JToken::JToken(std::shared_ptr<ordered_json> root, std::vector<std::string> path)
    : root_(std::move(root)), path_(std::move(path)) {}

const ordered_json* JToken::Node() const {
    const ordered_json* node = root_.get();
    for (const std::string& key : path_) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

const ordered_json& JToken::Json() const {
    const ordered_json* node = Node();
    return node ? *node : kNullJson;
}

std::shared_ptr<JToken> JToken::Get(std::string_view key) const {
    const ordered_json* node = Node();
    if (!node || !node->is_object() || node->find(key) == node->end()) return nullptr;
    std::vector<std::string> path = path_;
    path.emplace_back(key);
    return std::shared_ptr<JToken>(new JToken(root_, std::move(path)));
}

void JToken::Set(const std::string& key, const base::Value& value) {
    auto* node = const_cast<ordered_json*>(Node());
    if (!node || !(node->is_object() || node->is_null())) return;
    (*node)[key] = dataparse_detail::ValueToTree(value);
}

std::string JToken::ToString() const {
    const ordered_json& j = Json();
    if (j.is_object() || j.is_array()) return dataparse_detail::DumpTree(j, JsonFormatting::Indented);
    if (j.is_binary()) return dataparse_detail::DumpTree(j, JsonFormatting::None);
    return dataparse_detail::ScalarText(j);
}

// ---- PDataParse ----

std::shared_ptr<JToken> PDataParse::JSONParseNewtom(std::string_view json) {
    if (json.empty()) return nullptr;
    ordered_json j;
    try {
        j = dataparse_detail::ParseTree(json);
    } catch (const nlohmann::json::exception& e) {
        throw DataParseError(e.what());
    }
    if (!j.is_object())
        throw DataParseError("JSONParseNewtom: the top level is " + std::string(j.type_name()) +
                             ", not an object");
    return std::make_shared<JToken>(std::move(j));
}

}  // namespace PModule
