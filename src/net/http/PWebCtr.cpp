#include "net/http/PWebCtr.h"

#include <utility>

#include "base/Text.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PUtil.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "net/http/HttpError.h"

namespace PModule {

namespace {

using engine::WebRequest;
using engine::WebRequestPtr;

using Build = std::function<WebRequestPtr()>;
// Gets the attempt that succeeded, or null after the last failure.
using Deliver = std::function<void(WebRequest*)>;

struct Op {
    const char* name;
    // Two operations write the error line only once no retry is left.
    bool errorOnEveryAttempt = true;
};

bool Failed(const WebRequest& r) {
    return r.Result() == engine::WebResult::ConnectionError || r.Result() == engine::WebResult::ProtocolError;
}

void ErrorLine(const Op& op, const std::string& url, const std::string& error) {
    PDebug::Log(std::string(op.name) + " url: {0} error: {1}", url, error);
}

// One attempt; a failed one waits and runs the next attempt nested in this routine, which then
// owns the outcome. The request lives in this frame, so stopping the routine aborts it.
engine::Routine Attempt(Op op, std::string url, Build build, Deliver deliver, int reconnectNum) {
    WebRequestPtr request = build();
    // Awaitables are named: the compiler mishandles some temporaries inside co_await.
    const auto sent = request->Send();
    co_await sent;
    if (!Failed(*request)) {
        deliver(request.get());
        co_return;
    }
    const std::string error = request->Error();
    // The same answer would come again.
    if (request->BodyTooLarge()) reconnectNum = 0;
    request.reset();
    if (op.errorOnEveryAttempt) ErrorLine(op, url, error);
    if (reconnectNum > 0) {
        --reconnectNum;
        engine::Console::Write(std::string("PWebCtr.") + op.name +
                               " timeout, retry left num:" + std::to_string(reconnectNum));
        // Real time: a paused game must not stop its retries.
        co_await engine::WaitForIoSeconds(PWebCtr::waitT);
        co_await Attempt(op, std::move(url), std::move(build), std::move(deliver), reconnectNum);
        co_return;
    }
    if (!op.errorOnEveryAttempt) ErrorLine(op, url, error);
    deliver(nullptr);
}

engine::Routine CallBackNull(PWebCtr::ResponseCb cb) {
    if (cb) cb(nullptr);
    co_return;
}

Deliver ToResponse(PWebCtr::ResponseCb cb) {
    return [cb = std::move(cb)](WebRequest* r) {
        if (cb) cb(r ? r->Response() : nullptr);
    };
}

// Only a JSON object counts; anything else (the parser warns about bad text) is null.
Deliver ToJson(PWebCtr::JsonCb cb) {
    return [cb = std::move(cb)](WebRequest* r) {
        if (!cb) return;
        if (!r) return cb(base::Value());
        base::Value v = PDataParse::JSONParse(r->Text());
        cb(v.IsDict() ? v : base::Value());
    };
}

engine::WebFields Fields(const base::DictPtr& data) {
    engine::WebFields out;
    for (const auto& [k, v] : *data) out.emplace_back(k, v.IsString() ? v.AsString() : base::ToText(v));
    return out;
}

Build FormPost(std::string url, base::DictPtr data) {
    return [url = std::move(url), fields = Fields(data)] {
        auto r = WebRequest::PostForm(url, fields);
        r->SetTimeout(PWebCtr::timeOutT);
        return r;
    };
}

Build JsonBody(engine::WebMethod method, std::string url, const base::Value& jsonData) {
    std::string text = jsonData.IsNull() ? std::string() : PDataParse::JSONStringify(jsonData);
    return [method, url = std::move(url), text = std::move(text)] {
        auto r = std::make_shared<WebRequest>(method, url);
        if (!text.empty()) r->SetBody(base::Bytes(text.begin(), text.end()));
        r->SetRequestHeader("Content-Type", "application/json; charset=utf-8");
        r->SetTimeout(PWebCtr::timeOutT);
        return r;
    };
}

Build RawPut(std::string url, base::BytesPtr bytes) {
    return [url = std::move(url), bytes = bytes ? *bytes : base::Bytes()] {
        auto r = WebRequest::Put(url, bytes);
        r->SetTimeout(PWebCtr::timeOutT);
        return r;
    };
}

bool IsPng(const base::Bytes& b) {
    static constexpr std::uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() > sizeof sig && std::equal(std::begin(sig), std::end(sig), b.begin());
}

// Runs a routine on the routine controller's node; without one the callback hears null at once.
void RunOnController(engine::Routine routine, const PWebCtr::TextCb& callback) {
    auto ctr = PSltCtr::Slt<PCoroutineCtr>(true);
    if (ctr && ctr->StartRoutine(std::move(routine))) return;
    if (callback) callback(base::Value());
}

PWebCtr::ResponseCb ToText(PWebCtr::TextCb cb) {
    return [cb = std::move(cb)](std::shared_ptr<engine::WebResponse> r) {
        if (cb) cb(r ? base::Value(r->Text()) : base::Value());
    };
}

// A GET whose redirects the caller's policy judges.
Build CheckedGet(std::string url, engine::AddressCheck check) {
    return [url = std::move(url), check = std::move(check)] {
        auto r = WebRequest::Get(url);
        r->SetAddressCheck(check);
        return r;
    };
}

}  // namespace

engine::Routine PWebCtr::WebRequestGet(std::string url, ResponseCb callback, int reconnectNum,
                                       engine::AddressCheck check, std::uint64_t maxBodyBytes) {
    Build build = [inner = CheckedGet(url, std::move(check)), maxBodyBytes] {
        auto r = inner();
        r->SetMaxBodyBytes(maxBodyBytes);
        return r;
    };
    return Attempt({"WebRequestGet"}, std::move(url), std::move(build), ToResponse(std::move(callback)),
                   reconnectNum);
}

engine::Routine PWebCtr::WebRequestGetJSONCB(std::string url, JsonCb callback, int reconnectNum,
                                             engine::AddressCheck check) {
    Build build = CheckedGet(url, std::move(check));
    return Attempt({"WebRequestGetJSONCB"}, std::move(url), std::move(build), ToJson(std::move(callback)),
                   reconnectNum);
}

engine::Routine PWebCtr::WebRequestPost(std::string url, base::DictPtr data, ResponseCb callback,
                                        int reconnectNum) {
    if (!data) return CallBackNull(std::move(callback));
    Build build = FormPost(url, data);
    return Attempt({"WebRequestPost"}, std::move(url), std::move(build), ToResponse(std::move(callback)),
                   reconnectNum);
}

engine::Routine PWebCtr::WebRequestPostJSONCB(std::string url, base::DictPtr data, JsonCb callback,
                                              int reconnectNum) {
    if (!data) throw HttpError("PWebCtr.WebRequestPostJSONCB: data is required");
    Build build = FormPost(url, data);
    return Attempt({"WebRequestPostJSONCB"}, std::move(url), std::move(build), ToJson(std::move(callback)),
                   reconnectNum);
}

engine::Routine PWebCtr::WebRequestPostJSONCB(std::string url, base::Value jsonData, JsonCb callback,
                                              int reconnectNum) {
    Build build = JsonBody(engine::WebMethod::Post, url, jsonData);
    return Attempt({"WebRequestPostJSONCB"}, std::move(url), std::move(build), ToJson(std::move(callback)),
                   reconnectNum);
}

engine::Routine PWebCtr::WebRequestPut(std::string url, base::BytesPtr byteArr, ResponseCb callback,
                                       int reconnectNum) {
    Build build = RawPut(url, byteArr);
    return Attempt({"WebRequestPut", false}, std::move(url), std::move(build),
                   ToResponse(std::move(callback)), reconnectNum);
}

engine::Routine PWebCtr::WebRequestPutJSONCB(std::string url, base::BytesPtr byteArr, JsonCb callback,
                                             int reconnectNum) {
    Build build = RawPut(url, byteArr);
    return Attempt({"WebRequestPutJSONCB", false}, std::move(url), std::move(build),
                   ToJson(std::move(callback)), reconnectNum);
}

engine::Routine PWebCtr::WebRequestPutJSONCB(std::string url, base::Value jsonData, JsonCb callback,
                                             int reconnectNum) {
    Build build = JsonBody(engine::WebMethod::Put, url, jsonData);
    return Attempt({"WebRequestPutJSONCB"}, std::move(url), std::move(build), ToJson(std::move(callback)),
                   reconnectNum);
}

engine::Routine PWebCtr::WebRequestPostFile(std::string url, base::BytesPtr byteArr, std::string relPath,
                                            std::string rTDir, JsonCb callback, int reconnectNum) {
    if (!byteArr) throw HttpError("PWebCtr.WebRequestPostFile: byteArr is required");
    const bool png = IsPng(*byteArr);
    std::vector<engine::WebFormPart> parts = {
        {"RelPath", base::Bytes(relPath.begin(), relPath.end()), "", ""},
        {"RTDir", base::Bytes(rTDir.begin(), rTDir.end()), "", ""},
        {"ByteArr", *byteArr, png ? "ByteArr.png" : "ByteArr.dat",
         png ? "image/png" : "application/octet-stream"},
    };
    Build build = [url, parts = std::move(parts)] { return WebRequest::PostMultipart(url, parts); };
    return Attempt({"WebRequestPostFile"}, std::move(url), std::move(build), ToJson(std::move(callback)),
                   reconnectNum);
}

void PWebCtr::Get(std::string url, TextCb callback, int reconnectNum) {
    RunOnController(WebRequestGet(std::move(url), ToText(callback), reconnectNum), callback);
}

void PWebCtr::Post(std::string url, std::string data2Send, TextCb callback, int reconnectNum) {
    base::DictPtr data = PUtil::GetDicFromString(data2Send);
    if (!data) {
        if (callback) callback(base::Value());
        return;
    }
    Post(std::move(url), std::move(data), std::move(callback), reconnectNum);
}

void PWebCtr::Post(std::string url, base::DictPtr data2Send, TextCb callback, int reconnectNum) {
    RunOnController(WebRequestPost(std::move(url), std::move(data2Send), ToText(callback), reconnectNum),
                    callback);
}

bool PWebCtr::NetAvailable() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return !e || e->Device().reachability != 0;
}

bool PWebCtr::IsWifi() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e && e->Device().reachability == 2;
}

std::string PWebCtr::https_to_http(std::string url) {
    return base::ReplaceAll(std::move(url), "https://", "http://");
}

std::string PWebCtr::http_to_https(std::string url) {
    return base::ReplaceAll(std::move(url), "http://", "https://");
}

}  // namespace PModule
