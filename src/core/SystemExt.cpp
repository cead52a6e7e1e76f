#include "core/SystemExt.h"

#include <algorithm>
#include <regex>
#include <string>

#include "base/Bind.h"
#include "base/Text.h"
#include "core/PUtil.h"

namespace PModule {

namespace {

// The first part may not be 0, the middle ones may, and the last part takes any single digit.
constexpr const char* kIpBody =
    "(25[0-5]|2[0-4][0-9]|[0-1]{1}[0-9]{2}|[1-9]{1}[0-9]{1}|[1-9])\\."
    "(25[0-5]|2[0-4][0-9]|[0-1]{1}[0-9]{2}|[1-9]{1}[0-9]{1}|[1-9]|0)\\."
    "(25[0-5]|2[0-4][0-9]|[0-1]{1}[0-9]{2}|[1-9]{1}[0-9]{1}|[1-9]|0)\\."
    "(25[0-5]|2[0-4][0-9]|[0-1]{1}[0-9]{2}|[1-9]{1}[0-9]{1}|[0-9])";

const std::regex& IpRegex() {
    static const std::regex re(kIpBody, std::regex::ECMAScript | std::regex::optimize);
    return re;
}

}  // namespace

base::Bytes& SystemExt::ToBigEndian(base::Bytes& bytes) {
    if constexpr (std::endian::native == std::endian::little) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

bool SystemExt::IsIp(std::string_view text) {
    if (text.empty() || text.size() > 15) return false;
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        std::int32_t v = 0;
        if (++parts > 4 || !base::TryParseInt32(part, v) || v < 0 || v > 255) return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool SystemExt::IsIpReg(std::string_view text) {
    // As in the original regular expressions, "$" also matches before one final line feed.
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return std::regex_match(text.begin(), text.end(), IpRegex());
}

bool SystemExt::HasIp(std::string_view text) {
    return std::regex_search(text.begin(), text.end(), IpRegex());
}

base::DictPtr SystemExt::DictionaryMerge(bool repeatedKey, std::span<const base::DictPtr> dicts) {
    auto out = std::make_shared<base::Dict>();
    for (const base::DictPtr& d : dicts) {
        if (!d) continue;
        for (const auto& [key, value] : *d) {
            if (out->Contains(key)) {
                if (repeatedKey) continue;
                throw PUtilError("DictionaryMerge: the key \"" + key + "\" occurs more than once");
            }
            out->Append(key, value);
        }
    }
    return out;
}

void SystemExt::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    base::ClassBuilder<SystemExt>("PModule.SystemExt", base::TypeKind::Static)
        .NoFactory()
        // Scripts reach the narrowest form that holds their value.
        .Static("ToBigEndian", [](std::int16_t v) { return ToBigEndian(v); })
        .Params({"value"})
        .Static("ToBigEndian", [](std::uint16_t v) { return ToBigEndian(v); })
        .Params({"value"})
        .Static("ToBigEndian", [](std::int32_t v) { return ToBigEndian(v); })
        .Params({"value"})
        .Static("ToBigEndian", [](std::int64_t v) { return ToBigEndian(v); })
        .Params({"value"})
        .Static("ToBigEndian",
                [](base::BytesPtr b) {
                    if (b) ToBigEndian(*b);
                    return b;
                })
        .Params({"bytes"})
        .Static("FromBigEndian", [](std::int16_t v) { return FromBigEndian(v); })
        .Params({"value"})
        .Static("FromBigEndian", [](std::uint16_t v) { return FromBigEndian(v); })
        .Params({"value"})
        .Static("FromBigEndian", [](std::int32_t v) { return FromBigEndian(v); })
        .Params({"value"})
        .Static("FromBigEndian", [](std::int64_t v) { return FromBigEndian(v); })
        .Params({"value"})
        .Static("IsIp", [](std::string text) { return IsIp(text); })
        .Params({"text"})
        .Static("IsIpReg", [](std::string text) { return IsIpReg(text); })
        .Params({"text"})
        .Static("HasIp", [](std::string text) { return HasIp(text); })
        .Params({"text"})
        .Static("DictionaryMerge",
                [](bool repeatedKey, base::ListPtr dicts) {
                    std::vector<base::DictPtr> all;
                    if (dicts)
                        for (const base::Value& d : *dicts) all.push_back(d.AsDict());
                    return DictionaryMerge(repeatedKey, std::span<const base::DictPtr>(all));
                })
        .Params({"repeatedKey", "dicts"});
}

}  // namespace PModule
