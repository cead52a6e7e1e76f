/*
 * Builds web requests and checks and encodes what goes into them: bodies, headers, form fields and
 * addresses. The factories create a request and pass its content to one of three body setters,
 * each of which replaces what another had set. The encoders share one escaping helper but differ
 * in which characters they leave alone. The last part binds requests, responses and audio clips
 * for scripts, with script addresses passing through ScriptAddress first.
 */
#include "engine/web/WebRequest.h"

#include <cctype>
#include <stdexcept>

#include "base/Bind.h"
#include "base/Text.h"
#include "engine/object/TypeBinding.h"

namespace engine {

std::string WebResponse::Text() const {
    // The view avoids a copy while the bytes are checked; valid text is then copied unchanged and
    // the rest is repaired.
    std::string_view raw(reinterpret_cast<const char*>(data_->data()), data_->size());
    return base::IsValidUtf8(raw) ? std::string(raw) : base::SanitizeUtf8(raw);
}

// This and the other factories only prepare a request; headers and limits can still be set before
// Send.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(WebMethod::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const WebFields& form) {
    auto r = std::make_shared<WebRequest>(WebMethod::Post, std::move(url));
    r->SetForm(form);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, base::Bytes body) {
    auto r = std::make_shared<WebRequest>(WebMethod::Post, std::move(url));
    r->SetBody(std::move(body));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, base::Bytes body) {
    auto r = std::make_shared<WebRequest>(WebMethod::Put, std::move(url));
    r->SetBody(std::move(body));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::PostMultipart(std::string url, std::vector<WebFormPart> parts) {
    auto r = std::make_shared<WebRequest>(WebMethod::Post, std::move(url));
    r->SetMultipart(std::move(parts));
    return r;
}

// Clears both form flags and the parts, so a body set after a form or multipart content is not
// sent as one of those.
void WebRequest::SetBody(base::Bytes body) {
    body_ = std::move(body);
    hasBody_ = true;
    isForm_ = isMultipart_ = false;
    parts_.clear();
}

void WebRequest::SetForm(const WebFields& form) {
    std::string text = EncodeForm(form);
    // The form is encoded here and not at sending time, so later changes to the caller's fields
    // have no effect. isForm_ is what tells this body apart from plain bytes.
    body_.assign(text.begin(), text.end());
    hasBody_ = isForm_ = true;
    isMultipart_ = false;
    parts_.clear();
}

void WebRequest::SetMultipart(std::vector<WebFormPart> parts) {
    parts_ = std::move(parts);
    isMultipart_ = true;
    // hasBody_ stays false because the content lives in parts_, not in body_; isMultipart_ is the
    // flag to test for it.
    hasBody_ = isForm_ = false;
    body_.clear();
}

namespace {

// The characters HTTP allows in a token. The parameter is unsigned because isalnum is undefined
// for negative values, which a plain char may hold.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

constexpr char kHex[] = "0123456789ABCDEF";

// Writes the high four bits, then the low four: '/' is 0x2F and becomes "%2F".
void PutEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters that may stand in an address as they are (RFC 3986 unreserved and reserved).
bool AddressChar(unsigned char c) {
    return Unreserved(c) ||
           std::string_view(":/?#[]@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

// Equal lengths are checked first, so indexing both views with one counter stays in range.
bool IEqualsAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Encodes a whole address, so reserved characters such as '/' and '?' keep their meaning; use
// Escape for a single component.
std::string EncodeAddress(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A '%' stays only when two hex digits follow; otherwise it is escaped itself, as
        // AddressChar does not accept it. "a%20b%zz c" becomes "a%20b%25zz%20c", so encoding a
        // result again changes nothing.
        if (c == '%' && i + 2 < s.size() && IsHex(s[i + 1]) && IsHex(s[i + 2]))
            out += s[i];
        else if (AddressChar(c))
            out += s[i];
        else
            PutEscaped(out, c);
    }
    return out;
}

}  // namespace

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    // The checks come before headers_ is touched, so a throw leaves the existing headers as they
    // were.
    if (sent_) throw std::logic_error("headers are set before the request is sent");
    // The empty name needs its own test, because all_of is true for an empty range.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsTokenChar(c); }))
        throw std::invalid_argument("not a header name: \"" + name + "\"");
    // A line break inside a value would end the header and start another one; a NUL character is
    // refused with the same message.
    if (value.find_first_of("\r\n") != std::string::npos || value.find('\0') != std::string::npos)
        throw std::invalid_argument("header value of \"" + name + "\" holds a line break");
    // Names match without regard to case. Setting "accept" after "Accept" changes the value but
    // keeps the first spelling and its place in the order.
    for (auto& h : headers_)
        if (IEqualsAscii(h.first, name)) {
            h.second = std::move(value);
            return;
        }
    headers_.emplace_back(std::move(name), std::move(value));
}

// Reserved characters and '%' are escaped too, so "a b/c" gives "a%20b%2Fc", and text that is
// already escaped is escaped a second time.
std::string WebRequest::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c))
            out += ch;
        else
            PutEscaped(out, c);
    }
    return out;
}

// Differs from Escape in writing a space as '+'; a real '+' becomes "%2B", so the two stay
// distinct.
std::string WebRequest::EncodeForm(const WebFields& form) {
    std::string out;
    auto put = [&out](std::string_view s) {
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (Unreserved(c))
                out += ch;
            else if (c == ' ')
                out += '+';
            else
                PutEscaped(out, c);
        }
    };
    for (const auto& [k, v] : form) {
        // Each pair writes at least its '=', so an empty result means that no field came before.
        // The pairs ("a b", "1&2") and ("c", "") give "a+b=1%262&c=".
        if (!out.empty()) out += '&';
        put(k);
        out += '=';
        put(v);
    }
    return out;
}

// Surrounding blanks are dropped first. `out` is written just before a true result, so a refused
// address leaves it unchanged.
bool WebRequest::ToAbsoluteAddress(std::string_view url, std::string& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!url.empty() && space(url.front())) url.remove_prefix(1);
    while (!url.empty() && space(url.back())) url.remove_suffix(1);
    if (url.empty()) return false;
    if (url[0] == '/') {
        if (url.size() > 1 && url[1] == '/') return false;  // a network path names no scheme
        out = "file://" + EncodeAddress(url);
        return true;
    }
    // A scheme starts with a letter and ends at the first colon; relative addresses such as
    // "img/a.png" have no colon and fail here.
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    std::string_view scheme = url.substr(0, colon);
    // Other schemes pass on the form of their name alone; http and https must also name a usable
    // host.
    if (IEqualsAscii(scheme, "http") || IEqualsAscii(scheme, "https")) {
        std::string_view rest = url.substr(colon + 1);
        if (rest.substr(0, 2) != "//") return false;
        rest.remove_prefix(2);
        // The authority ends at the first '/', '?' or '#', or at the end of the address when none
        // follows.
        std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        std::string_view host =
            authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
        // A host in brackets is an IPv6 literal whose own colons would be mistaken for the start
        // of a port, so it skips this step.
        if (!host.empty() && host.front() != '[') {
            std::size_t portAt = host.rfind(':');
            if (portAt != std::string_view::npos) {
                // The port may be empty, as in "host:", but otherwise must be all digits.
                std::string_view port = host.substr(portAt + 1);
                if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    return false;
                host = host.substr(0, portAt);
            }
        }
        // Tested after the port is removed, so that ":80" is also refused for lacking a host.
        if (host.empty()) return false;
        for (char ch : host) {
            const auto c = static_cast<unsigned char>(ch);
            // Spaces, control characters and bytes outside ASCII are refused here, since the
            // encoding below would otherwise percent-encode them into the host name.
            if (c <= ' ' || c >= 0x7f ||
                std::string_view("\"<>\\^`{|}/?#").find(ch) != std::string_view::npos)
                return false;
        }
    }
    out = EncodeAddress(url);
    return true;
}

void RegisterWebTypes() {
    // These numbers must stay equal to the WebResult enumerators, as they are written out a second
    // time here.
    base::RegisterEnum<WebResult>("engine.WebResult",
                                  {{"InProgress", 0},
                                   {"Success", 1},
                                   {"ConnectionError", 2},
                                   {"ProtocolError", 3},
                                   {"DataProcessingError", 4}},
                                  "engine");
    base::ClassBuilder<AudioClip>("engine.AudioClip", base::TypeKind::Asset, "engine")
        .Base<Object>()
        .NoFactory()
        .Property("channels", &AudioClip::Channels)
        .Property("frequency", &AudioClip::Frequency)
        .Property("samples", [](AudioClip& c) { return static_cast<std::int64_t>(c.Frames()); })
        .Property("length", &AudioClip::Length);
    // The status is widened to 64 bits because the size of long differs between platforms.
    base::ClassBuilder<WebResponse>("engine.WebResponse", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Property("data", [](WebResponse& r) { return r.Data(); })
        .Property("text", &WebResponse::Text)
        .Property("statusCode", [](WebResponse& r) { return static_cast<std::int64_t>(r.StatusCode()); });
    // Get and Put run the address through ScriptAddress before a request exists, so a check that
    // raises leaves no request behind.
    base::ClassBuilder<WebRequest>("engine.WebRequest", base::TypeKind::Plain, "engine")
        .Base<base::Object>()
        .NoFactory()
        .Static("Get", [](std::string url) { return WebRequest::Get(ScriptAddress(url)); })
        .Params({"url"})
        .Static("Put",
                [](std::string url, base::BytesPtr body) {
                    // A missing body becomes an empty one, and Put still marks the request as
                    // having a body; a given body is copied, so the script's own bytes stay
                    // untouched.
                    return WebRequest::Put(ScriptAddress(url), body ? *body : base::Bytes());
                })
        .Params({"url", "bodyData"})
        .Method("SetRequestHeader",
                [](WebRequest& r, std::string name, std::string value) {
                    r.SetRequestHeader(std::move(name), std::move(value));
                })
        .Params({"name", "value"})
        .Method("Abort", [](WebRequest& r) { r.Abort(); })
        .Params({})
        .Property("url", [](WebRequest& r) { return r.Url(); })
        .Property(
            "timeout", [](WebRequest& r) { return r.Timeout(); },
            [](WebRequest& r, double s) { r.SetTimeout(s); })
        .Property("isDone", &WebRequest::IsDone)
        .Property("result", &WebRequest::Result)
        .Property("statusCode", [](WebRequest& r) { return static_cast<std::int64_t>(r.ResponseCode()); })
        .Property("error", [](WebRequest& r) { return r.Error(); })
        .Property("downloadProgress", &WebRequest::DownloadProgress)
        .Property("uploadProgress", &WebRequest::UploadProgress)
        .Property("response", [](WebRequest& r) { return r.Response(); });
}

}  // namespace engine
