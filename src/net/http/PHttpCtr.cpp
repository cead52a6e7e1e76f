#include "net/http/PHttpCtr.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "core/PCoroutineCtr.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/device/Console.h"
#include "engine/io/FileStage.h"
#include "engine/object/Engine.h"
#include "net/http/HttpError.h"
#include "res/codec/PEncode.h"
#include "res/files/PFileCtr.h"

namespace PModule {

namespace {

using engine::WebRequest;
using engine::WebRequestPtr;
using engine::WebResult;

struct SaltState {
    std::mutex mu;
    std::optional<std::string> given;  // by SetMd5CheckKey
};

SaltState& Salt() {
    static SaltState s;
    return s;
}

bool Succeeded(const WebRequest& r) {
    return r.Result() == WebResult::Success;
}

bool TransferFailed(const WebRequest& r) {
    return r.Result() == WebResult::ConnectionError || r.Result() == WebResult::ProtocolError;
}

void RetryLine(const char* op, int left) {
    engine::Console::Write(std::string("PHttpCtr.") + op +
                           " connect timeout retry left count:" + std::to_string(left));
}

// Starts a request routine without an id; false when there is no routine controller to run it.
bool Launch(engine::Routine routine) {
    auto ctr = PSltCtr::Slt<PCoroutineCtr>(true);
    return ctr && ctr->StartCRT(std::move(routine)) != 0;
}

std::string Absolute(const char* op, const std::string& url) {
    std::string out;
    if (!WebRequest::ToAbsoluteAddress(url, out))
        throw HttpError(std::string("PHttpCtr.") + op + ": not an absolute address: " + url);
    return out;
}

void SetHeaders(WebRequest& r, const base::DictPtr& headers) {
    for (const auto& [k, v] : *headers) r.SetRequestHeader(k, v.IsString() ? v.AsString() : base::ToText(v));
}

// Why an attempt failed, beside the Part's lines, which do not say: a 404 and a refused
// connection must not look alike. The query is left out: it may carry a signature.
void FailureLine(const WebRequest& r) {
    const std::string& url = r.Url();
    PDebug::LogWarning("PHttpCtr " + url.substr(0, url.find('?')) +
                       " failed: " + (r.Error().empty() ? std::string("no reason given") : r.Error()));
}

engine::Routine Retry(PHttpCtr::RetryCb retry) {
    co_await engine::WaitForIoSeconds(PHttpCtr::waitT);
    retry();
}

engine::Routine StringRoutine(WebRequestPtr uwr, PHttpCtr::StringCb callback, PHttpCtr::RetryCb retry) {
    if (!uwr->IsSent()) {
        // Awaitables are named: the compiler mishandles some temporaries inside co_await.
        const auto sent = uwr->Send();
        co_await sent;
    }
    if (Succeeded(*uwr)) {
        std::string text = uwr->Text();
        uwr.reset();
        if (callback) callback(1, base::Value(std::move(text)));
        co_return;
    }
    FailureLine(*uwr);
    uwr.reset();
    if (retry) {
        co_await Retry(std::move(retry));
        co_return;
    }
    if (callback) callback(0, base::Value());
}

// A decoded download: a texture, a sprite made from it, or a sound.
template <class T, class Make>
engine::Routine MediaRoutine(WebRequestPtr uwr, std::function<void(int, std::shared_ptr<T>)> callback,
                             PHttpCtr::RetryCb retry, engine::WebContent content, Make make) {
    if (!uwr->IsSent()) {
        uwr->SetContent(content, uwr->AudioType());
        const auto sent = uwr->Send();
        co_await sent;
    }
    if (Succeeded(*uwr) && (uwr->Texture() || uwr->Clip())) {
        engine::TexturePtr texture = uwr->Texture();
        engine::AudioClipPtr clip = uwr->Clip();
        uwr.reset();
        if (callback) callback(1, make(texture, clip));
        co_return;
    }
    FailureLine(*uwr);
    uwr.reset();
    if (retry) {
        co_await Retry(std::move(retry));
        co_return;
    }
    if (callback) callback(0, nullptr);
}

engine::TexturePtr AsTexture(const engine::TexturePtr& t, const engine::AudioClipPtr&) {
    return t;
}

engine::SpritePtr AsSprite(const engine::TexturePtr& t, const engine::AudioClipPtr&) {
    return engine::Sprite::Create(
        t, engine::Rect(0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())),
        engine::Vector2(0.5f, 0.5f), 100.0f);
}

engine::AudioClipPtr AsClip(const engine::TexturePtr&, const engine::AudioClipPtr& c) {
    return c;
}

bool WriteStaged(const std::string& path, const base::Bytes& bytes) {
    try {
        PFileCtr::DirExistOrCreate(path);
        engine::FileStage stage(path);
        stage.Write(bytes.data(), bytes.size());
        stage.Commit();
        return true;
    } catch (const std::exception& e) {
        PDebug::LogError("PHttpCtr.LoadBinary cannot write " + path + ": " + e.what());
        return false;
    }
}

engine::Routine BinaryRoutine(std::string sourcePath, PHttpCtr::BinaryCb cb, std::string destinationPath,
                              int timeout, PHttpCtr::RetryCb retry) {
    std::string address;
    if (!WebRequest::ToAbsoluteAddress(sourcePath, address)) {
        PDebug::LogError("PHttpCtr.LoadBinary: not an absolute address: " + sourcePath);
        if (cb) cb(nullptr);
        co_return;
    }
    WebRequestPtr uwr = WebRequest::Get(address);
    uwr->SetTimeout(timeout);
    const auto sent = uwr->Send();
    co_await sent;
    if (TransferFailed(*uwr)) {
        engine::Console::Write(uwr->Error());
        uwr.reset();
        if (retry) {
            co_await Retry(std::move(retry));
            co_return;
        }
        if (cb) cb(nullptr);
        co_return;
    }
    base::BytesPtr bytes = uwr->Data();
    uwr.reset();
    if (!destinationPath.empty() && !WriteStaged(destinationPath, *bytes)) {
        if (cb) cb(nullptr);
        co_return;
    }
    if (cb) cb(bytes);
}

// ---- the operations, each with its retry action ----

void DoGet(std::string url, PHttpCtr::StringCb cb, int timeout, int reconnNum);
// The body of a POST: a form, or raw bytes.
struct PostBody {
    bool form = false;
    engine::WebFields fields;
    base::Bytes bytes;
};
using PostBodyPtr = std::shared_ptr<const PostBody>;

void DoPost(std::string url, PostBodyPtr body, PHttpCtr::StringCb cb, base::DictPtr headers,
            const char* defaultHeader, const char* defaultValue, int timeout, int reconnNum);
void DoTexture(std::string url, PHttpCtr::TextureCb cb, int timeout, int reconnNum);
void DoSprite(std::string url, PHttpCtr::SpriteCb cb, int timeout, int reconnNum);
void DoAudio(std::string url, PHttpCtr::AudioClipCb cb, int audioType, int timeout, int reconnNum);
void DoBinary(std::string sourcePath, PHttpCtr::BinaryCb cb, std::string destinationPath, int timeout,
              int reconnNum);

template <class Again>
PHttpCtr::RetryCb RetryOf(const char* op, int reconnNum, Again again) {
    if (reconnNum <= 0) return nullptr;
    return [op, reconnNum, again = std::move(again)] {
        RetryLine(op, reconnNum - 1);
        again(reconnNum - 1);
    };
}

void DoGet(std::string url, PHttpCtr::StringCb cb, int timeout, int reconnNum) {
    auto uwr = WebRequest::Get(url);
    uwr->SetTimeout(timeout);
    auto retry = RetryOf("Get", reconnNum, [url, cb, timeout](int n) { DoGet(url, cb, timeout, n); });
    if (!Launch(StringRoutine(uwr, cb, retry)) && cb) cb(0, base::Value());
}

void DoPost(std::string url, PostBodyPtr body, PHttpCtr::StringCb cb, base::DictPtr headers,
            const char* defaultHeader, const char* defaultValue, int timeout, int reconnNum) {
    auto uwr = body->form ? WebRequest::PostForm(url, body->fields) : WebRequest::Post(url, body->bytes);
    if (headers)
        SetHeaders(*uwr, headers);
    else if (defaultHeader)
        uwr->SetRequestHeader(defaultHeader, defaultValue);
    uwr->SetTimeout(timeout);
    auto retry = RetryOf("Post", reconnNum, [=](int n) {
        DoPost(url, body, cb, headers, defaultHeader, defaultValue, timeout, n);
    });
    if (!Launch(StringRoutine(uwr, cb, retry)) && cb) cb(0, base::Value());
}

void DoTexture(std::string url, PHttpCtr::TextureCb cb, int timeout, int reconnNum) {
    auto uwr = WebRequest::Get(Absolute("LoadTexture2D", url));
    uwr->SetTimeout(timeout);
    auto retry =
        RetryOf("LoadTexture2D", reconnNum, [url, cb, timeout](int n) { DoTexture(url, cb, timeout, n); });
    if (!Launch(MediaRoutine<engine::Texture2D>(uwr, cb, retry, engine::WebContent::Texture, &AsTexture)) &&
        cb)
        cb(0, nullptr);
}

void DoSprite(std::string url, PHttpCtr::SpriteCb cb, int timeout, int reconnNum) {
    auto uwr = WebRequest::Get(Absolute("LoadSprite", url));
    uwr->SetTimeout(timeout);
    auto retry =
        RetryOf("LoadSprite", reconnNum, [url, cb, timeout](int n) { DoSprite(url, cb, timeout, n); });
    if (!Launch(MediaRoutine<engine::Sprite>(uwr, cb, retry, engine::WebContent::Texture, &AsSprite)) && cb)
        cb(0, nullptr);
}

void DoAudio(std::string url, PHttpCtr::AudioClipCb cb, int audioType, int timeout, int reconnNum) {
    auto uwr = WebRequest::Get(Absolute("LoadAudioClip", url));
    uwr->SetTimeout(timeout);
    uwr->SetContent(engine::WebContent::AudioClip, audioType);
    auto retry = RetryOf("LoadAudioClip", reconnNum,
                         [url, cb, audioType, timeout](int n) { DoAudio(url, cb, audioType, timeout, n); });
    if (!Launch(MediaRoutine<engine::AudioClip>(uwr, cb, retry, engine::WebContent::AudioClip, &AsClip)) &&
        cb)
        cb(0, nullptr);
}

void DoBinary(std::string sourcePath, PHttpCtr::BinaryCb cb, std::string destinationPath, int timeout,
              int reconnNum) {
    auto retry = RetryOf("LoadBinary", reconnNum, [sourcePath, cb, destinationPath, timeout](int n) {
        DoBinary(sourcePath, cb, destinationPath, timeout, n);
    });
    if (!Launch(BinaryRoutine(sourcePath, cb, destinationPath, timeout, retry)) && cb) cb(nullptr);
}

PostBodyPtr RawBody(base::Bytes bytes) {
    auto b = std::make_shared<PostBody>();
    b->bytes = std::move(bytes);
    return b;
}

std::string Digest(const std::string& signedText) {
    return PEncode::MD5Str(signedText);
}

}  // namespace

void PHttpCtr::Get(std::string url, StringCb callback, int timeout, int reconnNum) {
    DoGet(std::move(url), std::move(callback), timeout, reconnNum);
}

void PHttpCtr::Post(std::string url, base::BytesPtr bytes, StringCb callback, base::DictPtr headers,
                    int timeout, int reconnNum) {
    if (!headers) throw HttpError("PHttpCtr.Post: headers is required");
    DoPost(std::move(url), RawBody(bytes ? *bytes : base::Bytes()), std::move(callback), std::move(headers),
           nullptr, nullptr, timeout, reconnNum);
}

void PHttpCtr::Post(std::string url, base::DictPtr data, StringCb callback, base::DictPtr headers,
                    int timeout, int reconnNum) {
    if (!data) throw HttpError("PHttpCtr.Post: data is required");
    auto body = std::make_shared<PostBody>();
    body->form = true;
    for (const auto& [k, v] : *data)
        body->fields.emplace_back(k, v.IsString() ? v.AsString() : base::ToText(v));
    DoPost(std::move(url), std::move(body), std::move(callback), std::move(headers), "Accept",
           "application/json", timeout, reconnNum);
}

void PHttpCtr::Post(std::string url, std::string jsonData, StringCb callback, base::DictPtr headers,
                    int timeout, int reconnNum) {
    DoPost(std::move(url), RawBody(base::Bytes(jsonData.begin(), jsonData.end())), std::move(callback),
           std::move(headers), "Content-Type", "application/json", timeout, reconnNum);
}

void PHttpCtr::LoadTexture2D(std::string url, TextureCb callback, int timeout, int reconnNum) {
    DoTexture(std::move(url), std::move(callback), timeout, reconnNum);
}

void PHttpCtr::LoadSprite(std::string url, SpriteCb callback, int timeout, int reconnNum) {
    DoSprite(std::move(url), std::move(callback), timeout, reconnNum);
}

void PHttpCtr::LoadAudioClip(std::string url, AudioClipCb callback, int audioType, int timeout,
                             int reconnNum) {
    DoAudio(std::move(url), std::move(callback), audioType, timeout, reconnNum);
}

void PHttpCtr::LoadBinary(std::string sourcePath, BinaryCb cb, std::string destinationPath, int timeout,
                          int reconnNum) {
    DoBinary(std::move(sourcePath), std::move(cb), std::move(destinationPath), timeout, reconnNum);
}

engine::Routine PHttpCtr::ReqCb_String(engine::WebRequestPtr uwr, StringCb callback, RetryCb reconnCb) {
    if (!uwr) throw HttpError("PHttpCtr.ReqCb_String: uwr is required");
    return StringRoutine(std::move(uwr), std::move(callback), std::move(reconnCb));
}

engine::Routine PHttpCtr::ReqCb_Texture2D(engine::WebRequestPtr uwr, TextureCb callback, RetryCb reconnCb) {
    if (!uwr) throw HttpError("PHttpCtr.ReqCb_Texture2D: uwr is required");
    return MediaRoutine<engine::Texture2D>(std::move(uwr), std::move(callback), std::move(reconnCb),
                                           engine::WebContent::Texture, &AsTexture);
}

engine::Routine PHttpCtr::ReqCb_Sprite(engine::WebRequestPtr uwr, SpriteCb callback, RetryCb reconnCb) {
    if (!uwr) throw HttpError("PHttpCtr.ReqCb_Sprite: uwr is required");
    return MediaRoutine<engine::Sprite>(std::move(uwr), std::move(callback), std::move(reconnCb),
                                        engine::WebContent::Texture, &AsSprite);
}

engine::Routine PHttpCtr::ReqCb_AudioClip(engine::WebRequestPtr uwr, AudioClipCb callback, RetryCb reconnCb) {
    if (!uwr) throw HttpError("PHttpCtr.ReqCb_AudioClip: uwr is required");
    return MediaRoutine<engine::AudioClip>(std::move(uwr), std::move(callback), std::move(reconnCb),
                                           engine::WebContent::AudioClip, &AsClip);
}

engine::Routine PHttpCtr::ReqCb_Binary(std::string sourcePath, BinaryCb cb, std::string destinationPath,
                                       int timeout, RetryCb reconnCb) {
    return BinaryRoutine(std::move(sourcePath), std::move(cb), std::move(destinationPath), timeout,
                         std::move(reconnCb));
}

// ---- signature ----

std::string PHttpCtr::WebTransKey() {
    {
        std::lock_guard lock(Salt().mu);
        if (Salt().given) return *Salt().given;
    }
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (e && e->Settings())
        if (const base::Value* v = e->Settings()->Find(kSaltSetting); v && v->IsString())
            return v->AsString();
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        PDebug::LogWarning(std::string("PHttpCtr: the setting \"") + kSaltSetting +
                           "\" is missing; request signatures use an empty salt");
    return {};
}

void PHttpCtr::SetMd5CheckKey(std::string webTransKey, std::string newCheckKey) {
    std::lock_guard lock(Salt().mu);
    Salt().given = std::move(webTransKey);
    checkKey = std::move(newCheckKey);
}

void PHttpCtr::ResetMd5CheckKey() {
    std::lock_guard lock(Salt().mu);
    Salt().given.reset();
    checkKey = "CheckStr";
}

base::DictPtr PHttpCtr::Md5CheckData(base::DictPtr data) {
    if (!data) throw HttpError("PHttpCtr.Md5CheckData: data is required");
    std::vector<const base::Dict::Entry*> entries;
    for (const auto& e : *data) entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string signedText;
    for (const auto* e : entries)
        if (!e->second.IsNull())
            signedText += e->second.IsString() ? e->second.AsString() : base::ToText(e->second);
    signedText += WebTransKey();
    data->Set(checkKey, Digest(signedText));
    return data;
}

std::string PHttpCtr::Md5CheckData(const std::string& url) {
    const std::size_t q = url.find('?');
    if (q == std::string::npos) throw HttpError("PHttpCtr.Md5CheckData: the address has no query");
    std::string_view query = std::string_view(url).substr(q + 1);
    // The server splits the same way, so the cut stays; a cut value is worth a warning.
    if (std::size_t second = query.find('?'); second != std::string_view::npos) {
        PDebug::LogWarning(
            "PHttpCtr.Md5CheckData: the query holds a second \"?\"; what follows it is dropped");
        query = query.substr(0, second);
    }
    if (query.empty()) throw HttpError("PHttpCtr.Md5CheckData: the address has an empty query");
    std::vector<std::pair<std::string, std::string>> items;
    for (std::size_t start = 0;;) {
        std::size_t amp = query.find('&', start);
        std::string_view item = query.substr(start, amp == std::string_view::npos ? amp : amp - start);
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            throw HttpError("PHttpCtr.Md5CheckData: a query item is not of the form key=value");
        std::string key(item.substr(0, eq));
        std::string_view value = item.substr(eq + 1);
        if (std::size_t cut = value.find('='); cut != std::string_view::npos) {
            PDebug::LogWarning("PHttpCtr.Md5CheckData: the value of \"" + key +
                               "\" holds \"=\"; what follows it is dropped");
            value = value.substr(0, cut);
        }
        for (const auto& [k, v] : items)
            if (k == key) throw HttpError("PHttpCtr.Md5CheckData: the query repeats the key \"" + key + "\"");
        items.emplace_back(std::move(key), std::string(value));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = url.substr(0, q) + "?";
    std::string signedText;
    for (const auto& [k, v] : items) {
        out += k + "=" + v + "&";
        signedText += v;
    }
    signedText += WebTransKey();
    return out + checkKey + "=" + Digest(signedText);
}

}  // namespace PModule
