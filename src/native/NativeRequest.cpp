#include "native/NativeRequest.h"

#include "base/Text.h"

namespace PModule {

namespace {

void AppendQuoted(std::string& out, std::string_view raw) {
    static const char* kHex = "0123456789abcdef";
    const std::string clean = base::IsValidUtf8(raw) ? std::string() : base::SanitizeUtf8(raw);
    const std::string_view s = clean.empty() ? raw : std::string_view(clean);
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

NativeRequest NativeRequest::Answered() {
    NativeRequest r;
    r.Add("gameobject", kNativeAnswerNode).Add("method", kNativeAnswerMethod);
    return r;
}

NativeRequest& NativeRequest::Add(std::string_view key, std::string_view value) & {
    if (closed_) {
        text_.pop_back();
        closed_ = false;
    }
    if (text_.size() > 1) text_ += ',';
    AppendQuoted(text_, key);
    text_ += ':';
    AppendQuoted(text_, value);
    return *this;
}

const std::string& NativeRequest::Text() {
    if (!closed_) {
        text_ += '}';
        closed_ = true;
    }
    return text_;
}

}  // namespace PModule
