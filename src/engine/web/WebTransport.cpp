#include "engine/web/WebTransport.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <stdexcept>

#include "base/Limits.h"
#include "base/Text.h"
#include "engine/object/Engine.h"
#include "engine/object/TaskPool.h"

namespace engine {

// The engine's transport lives with the transport, so the frame loop does not depend on it.
const std::shared_ptr<WebTransport>& Engine::WebShared() {
    if (!web_) {
        web_ = std::make_shared<WebTransport>(*this);
        if (shutDown_)
            web_->Close();
        else
            AddShutdownHook([w = std::weak_ptr<WebTransport>(web_)] {
                if (auto t = w.lock()) t->Close();
            });
    }
    return web_;
}

// Work a worker does for a request (a file read, a decode). The request may be dropped while
// the worker runs; the worker then fills a job nobody reads.
struct WebJob {
    std::mutex mu;
    bool done = false;
    bool ok = false;
    bool tooLarge = false;
    std::string error;
    base::Bytes bytes;
    TexturePtr texture;
    AudioClipPtr clip;

    bool Done() {
        std::lock_guard lock(mu);
        return done;
    }
};

// The state of a request in flight, owned by the request.
struct WebTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    base::Bytes* body = nullptr;
    WebBodySink* sink = nullptr;        // the request's, when it has one
    std::uint64_t* received = nullptr;  // the request's count of body bytes
    const double* now = nullptr;        // the transport's time of the libcurl call under way
    double lastActivity = 0;
    bool sinkFailed = false;
    std::string sinkError;
    std::uint64_t* fullReads = nullptr;  // the transport's count of reads that filled the buffer
    std::string statusLine;
    long hopStatus = 0;                   // the status of the answer whose headers are arriving
    const std::string* url = nullptr;     // the request's address
    std::string currentUrl;               // the address a redirect led to; empty: `url`
    const AddressCheck* check = nullptr;  // the request's, when it has one
    bool insecureAllowed = false;
    std::string refused;  // a redirect target the policy refused
    bool paused = false;  // held back because the sink takes nothing now
    std::int64_t sentFrame = 0;
    double started = 0;
    std::uint64_t cap = 0;
    bool sizeChecked = false;
    bool overflow = false;
    bool settled = false;  // the outcome is known; it is delivered in a later frame
    bool plain = false;    // a GET with no body and no option of its own: its handle is kept as set
    bool httpsOnlyRedirects = false;
    WebResult result = WebResult::InProgress;
    std::string error;
    std::shared_ptr<WebJob> read;
    std::shared_ptr<WebJob> decode;

    ~WebTransfer() { Release(); }
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (mime) curl_mime_free(mime);
        easy = nullptr;
        headers = nullptr;
        mime = nullptr;
    }
    void Settle(WebResult r, std::string why) {
        settled = true;
        result = r;
        error = std::move(why);
    }
};

namespace {

// libcurl takes its read buffer afresh for every transfer. Four times its 16 KiB default gives a
// large body a quarter of the rounds; at 256 KiB the buffer itself cost every small request a
// few microseconds, and large bodies came no faster.
constexpr std::size_t kReadBuffer = 64 * 1024;

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

// Null when libcurl could not take every line.
curl_slist* HeaderList(std::initializer_list<const char*> lines) {
    curl_slist* list = nullptr;
    for (const char* line : lines) {
        curl_slist* longer = curl_slist_append(list, line);
        if (!longer) {
            curl_slist_free_all(list);
            return nullptr;
        }
        list = longer;
    }
    return list;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Protocol names and header names are ASCII: no locale takes part.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool HasHeader(const WebFields& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return IEquals(h.first, name); });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The local path that a "file:" address or a bare absolute path names. False for other
// addresses; `error` is set for a file address that names no local path.
bool LocalPath(const std::string& url, std::string& path, std::string& error) {
    if (!url.empty() && url[0] == '/') {
        path = url;
        return true;
    }
    if (url.size() < 5 || !IEquals(std::string_view(url).substr(0, 5), "file:")) return false;
    std::string_view rest = std::string_view(url).substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !IEquals(host, "localhost")) {
            error = "file address on another host: " + url;
            return true;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    path = PercentDecode(rest);
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) {
        error = "file address names no absolute path: " + url;
        path.clear();
    }
    return true;
}

void ReadFileJob(WebJob& job, const std::string& path, std::uint64_t cap) {
    std::string error;
    base::Bytes bytes;
    bool ok = false;
    bool tooLarge = false;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        struct stat st {};
        if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = "not a file: " + path;
        } else if (static_cast<std::uint64_t>(st.st_size) > cap) {
            tooLarge = true;
            error = "file exceeds the body size limit of " + std::to_string(cap) + " bytes: " + path;
        } else {
            bytes.resize(static_cast<std::size_t>(st.st_size));
            ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (!ok) error = "cannot read file: " + path;
        }
        std::fclose(f);
    } else {
        error = "cannot open file: " + path;
    }
    std::lock_guard lock(job.mu);
    job.ok = ok;
    job.tooLarge = tooLarge;
    job.error = std::move(error);
    job.bytes = std::move(bytes);
    job.done = true;
}

void DecodeJob(WebJob& job, base::BytesPtr bytes, WebContent content, int audioType) {
    std::string error;
    TexturePtr texture;
    AudioClipPtr clip;
    if (content == WebContent::Texture)
        texture = Texture2D::Decode(*bytes, &error);
    else
        clip = AudioClip::Decode(*bytes, audioType, &error);
    std::lock_guard lock(job.mu);
    job.ok = texture || clip;
    job.error = std::move(error);
    job.texture = std::move(texture);
    job.clip = std::move(clip);
    job.done = true;
}

bool IsHttps(std::string_view url) {
    return url.size() >= 8 && IEquals(url.substr(0, 8), "https://");
}

// Whether a request that is at `from` may go on to `to`: https stays https unless plain http is
// allowed, and the request's own check judges every address.
bool MayGo(const WebTransfer& t, const std::string& from, const std::string& to) {
    if (IsHttps(from) && !IsHttps(to) && !t.insecureAllowed) return false;
    return !t.check || !*t.check || (*t.check)(to);
}

// `location` resolved against `base` by libcurl's own parser, as it will follow it; empty when it
// is no address.
std::string Resolve(const std::string& base, const std::string& location) {
    std::string out;
    if (CURLU* u = curl_url()) {
        char* text = nullptr;
        if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
            curl_url_set(u, CURLUPART_URL, location.c_str(), CURLU_ALLOW_SPACE) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK)
            out = text;
        curl_free(text);
        curl_url_cleanup(u);
    }
    return out;
}

// Hands received body bytes to the sink or appends them to the body; false stops the transfer.
bool TakeBody(WebTransfer& t, const std::uint8_t* bytes, std::size_t len) {
    if (*t.received + len > t.cap) {
        t.overflow = true;
        return false;
    }
    if (t.sink) {
        if (!t.sink->write(bytes, len, t.sinkError)) {
            t.sinkFailed = true;
            if (t.sinkError.empty()) t.sinkError = "the body could not be stored";
            return false;
        }
    } else {
        t.body->insert(t.body->end(), bytes, bytes + len);
    }
    *t.received += len;
    return true;
}

std::size_t WriteBody(char* p, std::size_t size, std::size_t n, void* ud) {
    auto* t = static_cast<WebTransfer*>(ud);
    const std::size_t len = size * n;
    t->lastActivity = *t->now;
    // A sink that is full holds the transfer back; libcurl hands the same bytes again later.
    if (t->sink && t->sink->ready && !t->sink->ready()) {
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (!t->sizeChecked) {
        t->sizeChecked = true;
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0 && static_cast<std::uint64_t>(length) > t->cap) {
            t->overflow = true;
            return 0;
        }
        if (length > 0 && !t->sink) t->body->reserve(static_cast<std::size_t>(length));
    }
    // Same type: a plain copy.
    if (!TakeBody(*t, reinterpret_cast<const std::uint8_t*>(p), len)) return 0;
    if (len >= kReadBuffer) ++*t->fullReads;
    return len;
}

std::size_t WriteHeader(char* p, std::size_t size, std::size_t n, void* ud) {
    auto* t = static_cast<WebTransfer*>(ud);
    const std::size_t len = size * n;
    t->lastActivity = *t->now;
    std::string_view line(p, len);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.substr(0, 5) == "HTTP/") {
        t->statusLine = line;
        t->hopStatus = 0;
        if (auto sp = line.find(' '); sp != std::string_view::npos)
            for (char c : line.substr(sp + 1, 3))
                t->hopStatus = t->hopStatus * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
        // A redirect's body is not ours; only the last answer's counts.
        t->body->clear();
        if (t->sink && *t->received > 0 && t->sink->restart) t->sink->restart();
        *t->received = 0;
        t->sizeChecked = false;
    } else if (t->hopStatus >= 300 && t->hopStatus < 400 && line.size() > 9 &&
               IEquals(line.substr(0, 9), "location:")) {
        // Judged before libcurl follows it, so a refused address is never asked.
        std::string_view value = line.substr(9);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        const std::string& from = t->currentUrl.empty() ? *t->url : t->currentUrl;
        const std::string to = Resolve(from, std::string(value));
        if (to.empty() || !MayGo(*t, from, to)) {
            t->refused = to.empty() ? std::string(value) : to;
            return 0;
        }
        t->currentUrl = to;
    }
    return len;
}

std::string CurlError(const WebTransfer& t, CURLcode code) {
    if (!t.refused.empty()) return "Redirect refused: " + t.refused;
    if (t.overflow) return "Response body exceeds the size limit of " + std::to_string(t.cap) + " bytes";
    if (t.sinkFailed) return t.sinkError;
    std::string text = curl_easy_strerror(code);
    if (t.errorBuffer[0]) text += ": " + std::string(t.errorBuffer);
    return text;
}

}  // namespace

bool LocalAddressPath(const std::string& url, std::string& path, std::string& error) {
    return LocalPath(url, path, error);
}

// ---- scripts' addresses ----

namespace {
std::atomic<ScriptReadCheck> scriptReadCheck{nullptr};
}  // namespace

void SetScriptReadCheck(ScriptReadCheck check) {
    scriptReadCheck.store(check);
}

const std::string& ScriptAddress(const std::string& url) {
    std::string path, error;
    if (!LocalPath(url, path, error)) return url;
    if (!error.empty()) throw std::runtime_error(error);
    ScriptReadCheck check = scriptReadCheck.load();
    if (!check) throw std::runtime_error("no local file is open to scripts: " + base::Abbreviate(url));
    check(path);
    return url;
}

// ---- the transport ----

WebTransport::WebTransport(Engine& engine) : engine_(&engine), clock_(engine.IoClockShared()) {
    GlobalInit();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("the HTTP transport cannot start");
    curl_slist* get = HeaderList({"Accept:"});
    curl_slist* form = HeaderList({"Accept:", "Expect:"});
    curl_slist* other = HeaderList({"Accept:", "Expect:", "Content-Type:"});
    if (!get || !form || !other) {
        curl_slist_free_all(get);
        curl_slist_free_all(form);
        curl_slist_free_all(other);
        curl_multi_cleanup(Multi(multi_));
        throw std::runtime_error("the HTTP transport cannot start");
    }
    quietGetHeaders_ = get;
    quietFormHeaders_ = form;
    quietHeaders_ = other;
    hook_ = engine.AddFrameHook(FramePhase::BeforeUpdate, [this] { Pump(); });
}

WebTransport::~WebTransport() {
    Close();
    FreeIdleEasy();
    curl_multi_cleanup(Multi(multi_));
    curl_slist_free_all(static_cast<curl_slist*>(quietGetHeaders_));
    curl_slist_free_all(static_cast<curl_slist*>(quietHeaders_));
    curl_slist_free_all(static_cast<curl_slist*>(quietFormHeaders_));
}

void WebTransport::Close() {
    if (closed_) return;
    closed_ = true;
    if (engine_) engine_->RemoveFrameHook(hook_);
    engine_ = nullptr;
    timers_.clear();
    auto active = active_;
    for (WebRequest* r : active) r->Finish(WebResult::ConnectionError, "Request aborted");
    FreeIdleEasy();
}

std::int64_t WebTransport::Frame() const {
    return engine_ ? engine_->GetTime().frames : 0;
}

std::uint64_t WebTransport::AddTimer(double seconds, std::function<void()> f) {
    if (closed_) return 0;
    timers_.push_back({++nextTimer_, Now() + std::max(0.0, seconds), std::move(f)});
    return nextTimer_;
}

void WebTransport::CancelTimer(std::uint64_t id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

void WebTransport::Start(WebRequest& r) {
    auto t = std::make_unique<WebTransfer>();
    t->sentFrame = Frame();
    t->started = Now();
    t->cap = static_cast<std::uint64_t>(std::max<std::int64_t>(0, base::GetLimits().httpBodyBytes));
    if (r.maxBody_ > 0) t->cap = std::min(t->cap, r.maxBody_);
    t->body = r.response_->data_.get();
    if (r.sink_.write) t->sink = &r.sink_;
    r.received_ = 0;
    t->received = &r.received_;
    t->now = &callNow_;
    t->lastActivity = t->started;
    t->fullReads = &fullReads_;
    r.transfer_ = std::move(t);
    active_.push_back(&r);
    std::string path, error;
    if (!LocalPath(r.url_, path, error))
        StartNetwork(r);
    else if (!error.empty())
        r.transfer_->Settle(WebResult::ConnectionError, error);
    else
        StartFileRead(r, std::move(path));
}

void WebTransport::StartFileRead(WebRequest& r, std::string path) {
    auto job = std::make_shared<WebJob>();
    r.transfer_->read = job;
    const std::uint64_t cap = r.transfer_->cap;
    TaskPool::Shared().Post([job, path = std::move(path), cap] { ReadFileJob(*job, path, cap); });
}

void WebTransport::StartNetwork(WebRequest& r) {
    WebTransfer& t = *r.transfer_;
    const IdleEasy idle = TakeEasy();
    CURL* h = static_cast<CURL*>(idle.easy);
    if (!h) return t.Settle(WebResult::ConnectionError, "cannot create an HTTP request");
    t.easy = h;
    t.url = &r.url_;
    t.check = r.addressCheck_ ? &r.addressCheck_ : nullptr;
    const base::Value* ca = nullptr;
    if (engine_ && engine_->Settings()) {
        if (const base::Value* v = engine_->Settings()->Find("allowInsecureHttp"))
            t.insecureAllowed = v->AsBool();
        ca = engine_->Settings()->Find("tlsCAFile");
        if (ca && ca->AsString().empty()) ca = nullptr;
    }
    t.plain = r.method_ == WebMethod::Get && !r.hasBody_ && !r.isMultipart_ && !ca;

    // The same for every request: a handle kept from a plain exchange holds them already.
    if (!idle.configured) {
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        // Only what the caller names: no proxy from the environment.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(kReadBuffer));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &WriteHeader);
    }
    curl_easy_setopt(h, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(h, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Besides the judgement of each hop: an https request never follows a plain http redirect.
    t.httpsOnlyRedirects = IsHttps(r.url_) && !t.insecureAllowed;
    if (!idle.configured || idle.httpsOnlyRedirects != t.httpsOnlyRedirects)
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, t.httpsOnlyRedirects ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(base::GetLimits().httpRedirects));
    if (ca) curl_easy_setopt(h, CURLOPT_CAINFO, ca->AsString().c_str());
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);

    switch (r.method_) {
        case WebMethod::Get:
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
            break;
        case WebMethod::Post:
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            break;
        case WebMethod::Put:
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
    }
    if (r.isMultipart_) {
        t.mime = curl_mime_init(h);
        for (const WebFormPart& p : r.parts_) {
            curl_mimepart* part = curl_mime_addpart(t.mime);
            curl_mime_name(part, p.name.c_str());
            curl_mime_data(part, reinterpret_cast<const char*>(p.data.data()), p.data.size());
            if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
            if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, t.mime);
        if (r.method_ == WebMethod::Put) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (r.method_ != WebMethod::Get || r.hasBody_) {
        static const char kEmpty[] = "";
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS,
                         r.body_.empty() ? kEmpty : reinterpret_cast<const char*>(r.body_.data()));
    }

    // The caller's headers in order, then the removal of what libcurl would add on its own (to a
    // GET without a body it adds only an Accept).
    const bool typed = r.isForm_ || r.isMultipart_;
    curl_slist* headers = static_cast<curl_slist*>(typed     ? quietFormHeaders_
                                                   : t.plain ? quietGetHeaders_
                                                             : quietHeaders_);
    if (!r.headers_.empty()) {
        for (const auto& [name, value] : r.headers_) {
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        if (!HasHeader(r.headers_, "Accept")) t.headers = curl_slist_append(t.headers, "Accept:");
        if (!HasHeader(r.headers_, "Expect")) t.headers = curl_slist_append(t.headers, "Expect:");
        if (!typed && !HasHeader(r.headers_, "Content-Type"))
            t.headers = curl_slist_append(t.headers, "Content-Type:");
        headers = t.headers;
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    if (curl_multi_add_handle(Multi(multi_), h) != CURLM_OK)
        t.Settle(WebResult::ConnectionError, "cannot start the HTTP request");
}

void WebTransport::Stop(WebRequest& r) {
    auto it = std::find(active_.begin(), active_.end(), &r);
    if (it != active_.end()) active_.erase(it);
    if (r.transfer_ && r.transfer_->easy) curl_multi_remove_handle(Multi(multi_), r.transfer_->easy);
    r.transfer_.reset();
}

void WebTransport::StartDecode(WebRequest& r) {
    auto job = std::make_shared<WebJob>();
    r.transfer_->decode = job;
    base::BytesPtr bytes = r.response_->data_;
    const WebContent content = r.content_;
    const int audioType = r.audioType_;
    TaskPool::Shared().Post([job, bytes, content, audioType] { DecodeJob(*job, bytes, content, audioType); });
}

void WebTransport::Settle(WebRequest& r) {
    WebTransfer& t = *r.transfer_;
    if (t.easy) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.response_->status_ = status;
        curl_multi_remove_handle(Multi(multi_), t.easy);
        GiveBackEasy(t.easy, t.plain && !t.paused, t.httpsOnlyRedirects);
        t.easy = nullptr;
        t.Release();
    }
}

// Finished exchanges leave their easy handles here for the next request; the connections
// themselves stay in the multi handle's cache either way.
WebTransport::IdleEasy WebTransport::TakeEasy() {
    if (idleEasy_.empty()) return {curl_easy_init(), false, false};
    const IdleEasy idle = idleEasy_.back();
    idleEasy_.pop_back();
    return idle;
}

void WebTransport::GiveBackEasy(void* easy, bool plain, bool httpsOnlyRedirects) {
    if (!easy) return;
    CURL* h = static_cast<CURL*>(easy);
    if (closed_ || idleEasy_.size() >= kIdleEasy) {
        curl_easy_cleanup(h);
        return;
    }
    if (plain) {
        // Every option a plain exchange set is set again by the next request. Meanwhile libcurl
        // holds no buffer or list of the finished one (the other pointers into it only ever
        // come back to our callbacks, during a transfer).
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    } else {
        curl_easy_reset(h);
    }
    idleEasy_.push_back({easy, plain, httpsOnlyRedirects});
}

void WebTransport::FreeIdleEasy() {
    for (const IdleEasy& idle : idleEasy_) curl_easy_cleanup(static_cast<CURL*>(idle.easy));
    idleEasy_.clear();
}

void WebTransport::Wait(double maxSeconds) {
    if (closed_ || maxSeconds <= 0) return;
    double limit = maxSeconds;
    for (WebRequest* r : active_) {
        if (r->transfer_->settled) return;  // news already, for the next pump
        if (r->transfer_->read || r->transfer_->decode || r->transfer_->paused)
            limit = std::min(limit, 0.001);
    }
    for (const Timer& t : timers_) limit = std::min(limit, std::max(0.0, t.due - Now()));
    curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(limit * 1000), nullptr);
}

bool WebTransport::Collect() {
    bool any = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest* r = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
        if (!r || !r->transfer_ || r->transfer_->easy != msg->easy_handle) continue;
        any = true;
        WebTransfer& t = *r->transfer_;
        const CURLcode code = msg->data.result;
        long redirects = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_REDIRECT_COUNT, &redirects);
        std::string finalUrl;
        if (redirects > 0) {
            char* effective = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_EFFECTIVE_URL, &effective);
            finalUrl = effective ? effective : r->url_;
        }
        // A handle whose exchange failed starts again from nothing.
        if (code != CURLE_OK) t.plain = false;
        Settle(*r);
        if (code == CURLE_OK && redirects > 0 && !MayGo(t, r->url_, finalUrl)) {
            // Every hop was judged as it came; the address the body came from is judged again.
            t.Settle(WebResult::ConnectionError, "Redirect refused: " + finalUrl);
        } else if (code != CURLE_OK) {
            t.Settle(WebResult::ConnectionError, CurlError(t, code));
        } else if (r->response_->status_ >= 400) {
            t.Settle(WebResult::ProtocolError, t.statusLine.empty()
                                                   ? "HTTP status " + std::to_string(r->response_->status_)
                                                   : t.statusLine);
        } else if (r->content_ != WebContent::Bytes) {
            StartDecode(*r);
        } else {
            t.Settle(WebResult::Success, "");
        }
    }
    return any;
}

void WebTransport::RunDueTimers(double now) {
    if (timers_.empty()) return;
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (Timer& tm : due) tm.f();
}

void WebTransport::ResumeHeldBack(double now) {
    // Transfers held back by a full sink go on once it takes more; the hold is ours, not the
    // peer's, so it does not count as silence.
    if (std::none_of(active_.begin(), active_.end(),
                     [](WebRequest* r) { return r->transfer_ && r->transfer_->paused; }))
        return;
    callNow_ = now;
    for (WebRequest* r : std::vector<WebRequest*>(active_)) {
        WebTransfer* t = r->transfer_.get();
        if (!t || !t->paused || !t->easy) continue;
        t->lastActivity = now;
        if (t->sink && t->sink->ready && !t->sink->ready()) continue;
        t->paused = false;
        curl_easy_pause(t->easy, CURLPAUSE_CONT);
    }
}

void WebTransport::Transfer() {
    // One call reads at most one buffer per transfer. While reads fill the buffer, more is
    // waiting: a frame drains it, within a budget, so a download is not held to one buffer per
    // frame; answers that ended go out first, so their callers can start the next requests.
    const auto budget = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
    for (int round = 0; round < 256; ++round) {
        const std::uint64_t before = fullReads_;
        int running = 0;
        callNow_ = Now();
        curl_multi_perform(Multi(multi_), &running);
        const bool finished = Collect();
        if (finished || fullReads_ == before || running == 0 || std::chrono::steady_clock::now() >= budget)
            break;
    }
}

void WebTransport::FinishRead(WebRequest& r) {
    WebTransfer& t = *r.transfer_;
    auto job = std::move(t.read);
    std::lock_guard lock(job->mu);
    if (!job->ok) {
        t.overflow = job->tooLarge;
        t.Settle(WebResult::ConnectionError, job->error);
        return;
    }
    const bool taken = t.sink ? TakeBody(t, job->bytes.data(), job->bytes.size())
                              : (*r.response_->data_ = std::move(job->bytes), true);
    if (!t.sink) r.received_ = r.response_->data_->size();
    if (!taken)
        t.Settle(WebResult::ConnectionError, CurlError(t, CURLE_WRITE_ERROR));
    else if (r.content_ != WebContent::Bytes)
        StartDecode(r);
    else
        t.Settle(WebResult::Success, "");
}

void WebTransport::FinishDecode(WebRequest& r) {
    WebTransfer& t = *r.transfer_;
    auto job = std::move(t.decode);
    std::lock_guard lock(job->mu);
    r.texture_ = job->texture;
    r.clip_ = job->clip;
    if (job->ok)
        t.Settle(WebResult::Success, "");
    else
        t.Settle(WebResult::DataProcessingError, "Data Processing Error: " + job->error);
}

void WebTransport::Advance(WebRequest& r, double now) {
    WebTransfer& t = *r.transfer_;
    if (t.read && t.read->Done()) FinishRead(r);
    if (t.decode && t.decode->Done()) FinishDecode(r);
    // The time-out covers the exchange, not the decoding after it.
    const bool idle = r.idleTimeout_ > 0 && !t.read && now - t.lastActivity >= r.idleTimeout_;
    if (!t.settled && !t.decode && ((r.timeout_ > 0 && now - t.started >= r.timeout_) || idle)) {
        t.plain = false;
        Settle(r);
        t.read.reset();
        t.Settle(WebResult::ConnectionError, "Request timeout");
    }
}

void WebTransport::Deliver(const std::vector<std::weak_ptr<base::Object>>& done) {
    for (auto& w : done) {
        auto keep = std::static_pointer_cast<WebRequest>(w.lock());
        if (!keep || !keep->transfer_ || !keep->transfer_->settled) continue;
        WebResult result = keep->transfer_->result;
        std::string error = std::move(keep->transfer_->error);
        keep->tooLarge_ = result != WebResult::Success && keep->transfer_->overflow;
        auto cb = std::move(keep->completed_);
        keep->Finish(result, std::move(error));
        if (cb) cb(*keep);
    }
}

void WebTransport::Pump() {
    if (closed_) return;
    const double now = Now();
    // Timers first, so a delay that ends together with a request's time-out is seen first.
    RunDueTimers(now);
    if (active_.empty()) return;
    ResumeHeldBack(now);
    Transfer();
    const std::int64_t frame = Frame();
    // The lists borrow the spare buffers (a pump inside a callback finds none and makes its own).
    std::vector<std::weak_ptr<base::Object>> done;
    std::vector<WebRequest*> active;
    done.swap(spareDone_);
    active.swap(spareActive_);
    active.assign(active_.begin(), active_.end());
    for (WebRequest* r : active) {
        Advance(*r, now);
        if (r->transfer_->settled && frame > r->transfer_->sentFrame) done.push_back(r->weak_from_this());
    }
    active.clear();
    spareActive_.swap(active);
    Deliver(done);
    done.clear();
    spareDone_.swap(done);
}

}  // namespace engine

// ---- the request's side of a transfer ----

namespace engine {

WebRequest::WebRequest(WebMethod method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    Abort();
}

WebRequest::Wait WebRequest::Send() {
    if (sent_) throw std::logic_error("a web request is sent once");
    sent_ = true;
    transport_ = Engine::Current().WebShared();
    if (transport_->IsClosed())
        Finish(WebResult::ConnectionError, "Request aborted");
    else
        transport_->Start(*this);
    return Wait{std::static_pointer_cast<WebRequest>(weak_from_this().lock())};
}

void WebRequest::Abort() {
    if (!transfer_) return;
    Finish(WebResult::ConnectionError, "Request aborted");
}

void WebRequest::Finish(WebResult result, std::string error) {
    if (transport_) transport_->Stop(*this);
    transfer_.reset();
    completed_ = nullptr;
    result_ = result;
    error_ = result == WebResult::Success ? std::string() : std::move(error);
    if (result_ != WebResult::Success && error_.empty()) error_ = "Unknown error";
}

float WebRequest::DownloadProgress() const {
    if (IsDone()) return 1.0f;
    if (!transfer_ || !transfer_->easy) return 0.0f;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(length)));
}

float WebRequest::UploadProgress() const {
    if (IsDone()) return 1.0f;
    if (!transfer_ || !transfer_->easy) return 0.0f;
    curl_off_t sent = 0, total = 0;
    curl_easy_getinfo(transfer_->easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &total);
    if (total <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(sent) / static_cast<double>(total)));
}

bool WebRequest::Wait::await_ready() const noexcept {
    auto r = request.lock();
    return !r || r->IsDone();
}

bool WebRequest::Wait::await_suspend(Routine::Handle h) const {
    std::weak_ptr<WebRequest> w = request;
    return WaitUntil([w] {
               auto r = w.lock();
               return !r || r->IsDone();
           })
        .await_suspend(h);
}

}  // namespace engine
