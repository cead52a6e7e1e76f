#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "base/TextDetail.h"
#include "base/TypeRegistry.h"

namespace base {

using namespace textdetail;

namespace {

// ======================================================================================
// Composite formatting
// ======================================================================================

constexpr long kMaxItemNumber = 1000000;

bool ParseNumber(std::string_view f, std::size_t& j, long& value) {
    if (j >= f.size() || !IsDigit(f[j])) return false;
    value = 0;
    while (j < f.size() && IsDigit(f[j])) {
        value = value * 10 + (f[j++] - '0');
        if (value >= kMaxItemNumber) return false;
    }
    return true;
}

void SkipBlanks(std::string_view f, std::size_t& j) {
    while (j < f.size() && f[j] == ' ') ++j;
}

struct Item {
    long index = 0;
    long width = 0;
    bool left = false;
    std::string_view format;
    std::size_t end = 0;  // one past the closing brace
};

// Parses the item that starts at the '{' at position i.
bool ParseItem(std::string_view f, std::size_t i, Item& item) {
    std::size_t j = i + 1;
    if (!ParseNumber(f, j, item.index)) return false;
    SkipBlanks(f, j);
    if (j < f.size() && f[j] == ',') {
        ++j;
        SkipBlanks(f, j);
        if (j < f.size() && f[j] == '-') {
            item.left = true;
            ++j;
        }
        if (!ParseNumber(f, j, item.width)) return false;
        SkipBlanks(f, j);
    }
    if (j < f.size() && f[j] == ':') {
        std::size_t start = ++j;
        while (j < f.size() && f[j] != '}') {
            if (f[j] == '{') return false;
            ++j;
        }
        item.format = f.substr(start, j - start);
    }
    if (j >= f.size() || f[j] != '}') return false;
    item.end = j + 1;
    return true;
}

bool FormatComposite(std::string_view f, std::span<const Value> args, std::string& out) {
    out.clear();
    out.reserve(f.size() + 16 * args.size());
    bool ok = true;
    std::size_t i = 0;
    std::string text;
    while (i < f.size()) {
        std::size_t brace = f.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out.append(f.substr(i));
            break;
        }
        out.append(f.substr(i, brace - i));
        i = brace;
        bool doubled = i + 1 < f.size() && f[i + 1] == f[i];
        if (f[i] == '}') {
            // A lone closing brace is kept as it is.
            if (!doubled) ok = false;
            out.push_back('}');
            i += doubled ? 2 : 1;
            continue;
        }
        if (doubled) {
            out.push_back('{');
            i += 2;
            continue;
        }
        Item item;
        if (ParseItem(f, i, item)) {
            std::string_view written = f.substr(i, item.end - i);
            text.clear();
            if (static_cast<std::size_t>(item.index) < args.size() &&
                AppendValue(text, args[static_cast<std::size_t>(item.index)], item.format)) {
                std::size_t len = Utf16Length(text);
                auto width = static_cast<std::size_t>(item.width);
                std::size_t pad = width > len ? width - len : 0;
                if (!item.left) out.append(pad, ' ');
                out.append(text);
                if (item.left) out.append(pad, ' ');
            } else {
                ok = false;
                out.append(written);
            }
            i = item.end;
            continue;
        }
        ok = false;
        // A malformed item is kept up to its closing brace, or just its '{' when it never closes.
        std::size_t close = f.find_first_of("{}", i + 1);
        if (close != std::string_view::npos && f[close] == '}') {
            out.append(f.substr(i, close + 1 - i));
            i = close + 1;
        } else {
            out.push_back('{');
            ++i;
        }
    }
    return ok;
}

std::span<const Value> Elements(const Args& args) {
    return args ? std::span<const Value>(*args) : std::span<const Value>();
}

}  // namespace

std::string Format(std::string_view fmt, std::span<const Value> args) {
    std::string out;
    FormatComposite(fmt, args, out);
    return out;
}

std::string Format(std::string_view fmt, const Args& args) {
    return Format(fmt, Elements(args));
}

bool TryFormat(std::string_view fmt, std::span<const Value> args, std::string& out) {
    return FormatComposite(fmt, args, out);
}

bool TryFormat(std::string_view fmt, const Args& args, std::string& out) {
    return FormatComposite(fmt, Elements(args), out);
}

}  // namespace base
