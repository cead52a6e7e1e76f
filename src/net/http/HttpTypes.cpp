#include "net/http/HttpTypes.h"

#include "base/Bind.h"
#include "core/PNodeScheduleBdl.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/object/TypeBinding.h"
#include "engine/web/WebRequest.h"
#include "net/http/HttpError.h"
#include "net/http/MURL.h"
#include "net/http/PHttpCtr.h"
#include "net/http/PWebCtr.h"
#include "net/http/WebClientWithTimeout.h"
#include "res/files/ScriptPaths.h"

namespace PModule {

namespace {

using base::Value;

std::shared_ptr<PRoutineObj> Obj(engine::Routine r) {
    return std::make_shared<PRoutineObj>(std::move(r));
}

// A dictionary of texts is a form; any other value is a JSON body.
bool IsForm(const Value& v) {
    const base::DictPtr& d = v.AsDict();
    if (!d) return false;
    for (const auto& [k, e] : *d)
        if (!e.IsString()) return false;
    return true;
}

// Addresses and destinations from scripts: a local file stays in the folders scripts may use.
const std::string& Url(const std::string& url) {
    return engine::ScriptAddress(url);
}
const std::string& Dest(const std::string& path) {
    return path.empty() ? path : ScriptPaths::Write(path);
}

void RegisterPWebCtr() {
    using C = PWebCtr;
    base::ClassBuilder<PWebCtr>("PModule.PWebCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .StaticField("timeOutT", &PWebCtr::timeOutT)
        .StaticField("waitT", &PWebCtr::waitT)
        .Method("WebRequestGet",
                [](C& c, std::string url, C::ResponseCb cb, int n) {
                    return Obj(c.WebRequestGet(Url(url), cb, n));
                },
                {0})
        .Params({"url", "callback", "reconnectNum"})
        .Method("WebRequestGetJSONCB",
                [](C& c, std::string url, C::JsonCb cb, int n) {
                    return Obj(c.WebRequestGetJSONCB(Url(url), cb, n));
                },
                {0})
        .Params({"url", "callback", "reconnectNum"})
        .Method("WebRequestPost",
                [](C& c, std::string url, base::DictPtr data, C::ResponseCb cb, int n) {
                    return Obj(c.WebRequestPost(Url(url), data, cb, n));
                },
                {0})
        .Params({"url", "data", "callback", "reconnectNum"})
        .Method("WebRequestPostJSONCB",
                [](C& c, std::string url, Value data, C::JsonCb cb, int n) {
                    return Obj(IsForm(data) ? c.WebRequestPostJSONCB(Url(url), data.AsDict(), cb, n)
                                            : c.WebRequestPostJSONCB(Url(url), data, cb, n));
                },
                {0})
        .Params({"url", "data", "callback", "reconnectNum"})
        .Method("WebRequestPut",
                [](C& c, std::string url, base::BytesPtr bytes, C::ResponseCb cb, int n) {
                    return Obj(c.WebRequestPut(Url(url), bytes, cb, n));
                },
                {0})
        .Params({"url", "byteArr", "callback", "reconnectNum"})
        .Method("WebRequestPutJSONCB",
                [](C& c, std::string url, Value data, C::JsonCb cb, int n) {
                    return Obj(data.IsBytes() ? c.WebRequestPutJSONCB(Url(url), data.AsBytes(), cb, n)
                                              : c.WebRequestPutJSONCB(Url(url), data, cb, n));
                },
                {0})
        .Params({"url", "byteArr", "callback", "reconnectNum"})
        .Method("WebRequestPostFile",
                [](C& c, std::string url, base::BytesPtr bytes, std::string relPath, std::string rtDir,
                   C::JsonCb cb,
                   int n) { return Obj(c.WebRequestPostFile(Url(url), bytes, relPath, rtDir, cb, n)); },
                {0})
        .Params({"url", "byteArr", "relPath", "rTDir", "callback", "reconnectNum"})
        .Method("Get", [](C& c, std::string url, C::TextCb cb, int n) { c.Get(Url(url), cb, n); }, {0})
        .Params({"url", "callback", "reconnectNum"})
        .Method("Post",
                [](C& c, std::string url, Value data, C::TextCb cb, int n) {
                    if (data.IsString())
                        c.Post(Url(url), data.AsString(), cb, n);
                    else
                        c.Post(Url(url), data.AsDict(), cb, n);
                },
                {0})
        .Params({"url", "data2Send", "callback", "reconnectNum"})
        .StaticProperty("NetAvailable", &PWebCtr::NetAvailable)
        .StaticProperty("IsWifi", &PWebCtr::IsWifi)
        .Static("https_to_http", [](std::string url) { return C::https_to_http(url); })
        .Params({"url"})
        .Static("http_to_https", [](std::string url) { return C::http_to_https(url); })
        .Params({"url"});
}

void RegisterPHttpCtr() {
    using C = PHttpCtr;
    auto b = base::ClassBuilder<PHttpCtr>("PModule.PHttpCtr", base::TypeKind::Singleton);
    // The salt can be set but never read back.
    base::FieldInfo salt;
    salt.name = "webTransKey";
    salt.owner = b.Info();
    salt.isStatic = true;
    salt.isProperty = true;
    salt.type = base::Conv<std::string>::Type();
    salt.set = [](const Value&, const Value& v) { C::SetMd5CheckKey(v.AsString(), C::checkKey); };
    b.Info()->fields.push_back(std::move(salt));
    b.Base<PSlt>()
        .StaticProperty(
            "checkKey", [] { return C::checkKey; }, [](std::string k) { C::checkKey = std::move(k); })
        .StaticField("waitT", &PHttpCtr::waitT)
        .Method("Get", [](C& c, std::string url, C::StringCb cb, int timeout,
                          int n) { c.Get(Url(url), cb, timeout, n); })
        .Params({"url", "callback", "timeout", "reconnNum"})
        .Method(
            "Post",
            [](C& c, std::string url, Value body, C::StringCb cb, base::DictPtr headers, int timeout, int n) {
                if (body.IsBytes())
                    c.Post(Url(url), body.AsBytes(), cb, headers, timeout, n);
                else if (body.IsDict())
                    c.Post(Url(url), body.AsDict(), cb, headers, timeout, n);
                else if (body.IsString())
                    c.Post(Url(url), body.AsString(), cb, headers, timeout, n);
                else
                    throw HttpError("PHttpCtr.Post: the body is required");
            })
        .Params({"url", "data", "callback", "headers", "timeout", "reconnNum"})
        .Method("LoadTexture2D", [](C& c, std::string url, C::TextureCb cb, int timeout,
                                    int n) { c.LoadTexture2D(Url(url), cb, timeout, n); })
        .Params({"url", "callback", "timeout", "reconnNum"})
        .Method("LoadSprite",
                [](C& c, std::string url, C::SpriteCb cb, int timeout, int n) {
                    c.LoadSprite(Url(url), cb, timeout, n);
                },
                {5, 0})
        .Params({"url", "callback", "timeout", "reconnNum"})
        .Method("LoadAudioClip", [](C& c, std::string url, C::AudioClipCb cb, int audioType, int timeout,
                                    int n) { c.LoadAudioClip(Url(url), cb, audioType, timeout, n); })
        .Params({"url", "callback", "audioType", "timeout", "reconnNum"})
        .Method("LoadBinary", [](C& c, std::string src, C::BinaryCb cb, std::string dest, int timeout,
                                 int n) { c.LoadBinary(Url(src), cb, Dest(dest), timeout, n); })
        .Params({"sourcePath", "cb", "destinationPath", "timeout", "reconnNum"})
        .Method("ReqCb_String", [](C& c, engine::WebRequestPtr uwr, C::StringCb cb,
                                   C::RetryCb retry) { return Obj(c.ReqCb_String(uwr, cb, retry)); })
        .Params({"uwr", "callback", "reconnCb"})
        .Method("ReqCb_Texture2D", [](C& c, engine::WebRequestPtr uwr, C::TextureCb cb,
                                      C::RetryCb retry) { return Obj(c.ReqCb_Texture2D(uwr, cb, retry)); })
        .Params({"uwr", "callback", "reconnCb"})
        .Method("ReqCb_Sprite", [](C& c, engine::WebRequestPtr uwr, C::SpriteCb cb,
                                   C::RetryCb retry) { return Obj(c.ReqCb_Sprite(uwr, cb, retry)); })
        .Params({"uwr", "callback", "reconnCb"})
        .Method("ReqCb_AudioClip", [](C& c, engine::WebRequestPtr uwr, C::AudioClipCb cb,
                                      C::RetryCb retry) { return Obj(c.ReqCb_AudioClip(uwr, cb, retry)); })
        .Params({"uwr", "callback", "reconnCb"})
        .Method("ReqCb_Binary",
                [](C& c, std::string src, C::BinaryCb cb, std::string dest, int timeout, C::RetryCb retry) {
                    return Obj(c.ReqCb_Binary(Url(src), cb, Dest(dest), timeout, retry));
                })
        .Params({"sourcePath", "cb", "destinationPath", "timeout", "reconnCb"})
        .Static("Md5CheckData",
                [](Value data) -> Value {
                    if (data.IsString()) return Value(C::Md5CheckData(data.AsString()));
                    return Value(C::Md5CheckData(data.AsDict()));
                })
        .Params({"data"})
        .Static("SetMd5CheckKey", [](std::string key, std::string field) { C::SetMd5CheckKey(key, field); })
        .Params({"webTransKey", "checkKey"});
}

void RegisterWebClients() {
    base::RegisterEnum<WebTask::Status>("PModule.WebTask.Status",
                                        {{"Running", 0}, {"Succeeded", 1}, {"Failed", 2}, {"Canceled", 3}});
    base::ClassBuilder<WebTask>("PModule.WebTask", base::TypeKind::Plain)
        .Base<base::Object>()
        .NoFactory()
        .Property("Status", &WebTask::GetStatus)
        .Property("IsCompleted", &WebTask::IsCompleted)
        .Property("HasFailed", &WebTask::HasFailed)
        .Property("IsCanceled", &WebTask::IsCanceled)
        .Property("Result", [](WebTask& t) { return t.Result(); })
        .Property("Error", [](WebTask& t) { return t.Error(); })
        .Method("WhenDone",
                [](WebTask& t, std::function<void(std::shared_ptr<WebTask>)> next) {
                    t.WhenDone([next](WebTask& done) {
                        if (next) next(std::static_pointer_cast<WebTask>(done.shared_from_this()));
                    });
                })
        .Params({"next"});
    base::ClassBuilder<WebClient>("PModule.WebClient", base::TypeKind::Plain)
        .Base<base::Object>()
        .Method("GetWebRequest",
                [](WebClient& c, std::string address) { return c.GetWebRequest(Url(address)); })
        .Params({"address"})
        .Method("DownloadStringTaskAsync",
                [](WebClient& c, std::string address) { return c.DownloadStringTaskAsync(Url(address)); })
        .Params({"address"})
        .Method("CancelPending", &WebClient::CancelPending)
        .Params({})
        .Property("IsBusy", &WebClient::IsBusy);
    base::ClassBuilder<WebClientWithTimeout>("PModule.WebClientWithTimeout", base::TypeKind::Plain)
        .Base<WebClient>()
        .Field("Timeout", &WebClientWithTimeout::Timeout);

    base::ClassBuilder<MURL>("PModule.MURL", base::TypeKind::Static)
        .NoFactory()
        .StaticProperty("URL_ResServerSetting", &MURL::URL_ResServerSetting)
        .StaticProperty("Opt_GameInit", [] { return std::string(MURL::Opt_GameInit); })
        .StaticProperty("Opt_Analy", [] { return std::string(MURL::Opt_Analy); })
        .StaticProperty("APP_LINK", &MURL::APP_LINK)
        .StaticProperty("HFURL_MODIFYCFG_QA", &MURL::HFURL_MODIFYCFG_QA)
        .StaticProperty("HFURL_MODIFYCFG_RELEASE", &MURL::HFURL_MODIFYCFG_RELEASE)
        .StaticProperty("HFURL_UPLOADSTART_QA", &MURL::HFURL_UPLOADSTART_QA)
        .StaticProperty("HFURL_UPLOADSTART_RELEASE", &MURL::HFURL_UPLOADSTART_RELEASE)
        .StaticProperty("HFURL_UPLOAD_QA", &MURL::HFURL_UPLOAD_QA)
        .StaticProperty("HFURL_UPLOAD_RELEASE", &MURL::HFURL_UPLOAD_RELEASE)
        .StaticProperty("HFURL_RELEASE", &MURL::HFURL_RELEASE)
        .StaticProperty("HFURL_QA", &MURL::HFURL_QA)
        .StaticProperty("HFURL_RELEASE_NORMAL", &MURL::HFURL_RELEASE_NORMAL)
        .StaticProperty("HFURL_QA_NORMAL", &MURL::HFURL_QA_NORMAL)
        .StaticProperty("HFURL_RELEASE_PRELOAD", &MURL::HFURL_RELEASE_PRELOAD)
        .StaticProperty("HFURL_QA_PRELOAD", &MURL::HFURL_QA_PRELOAD);
}

}  // namespace

void RegisterHttpTypes() {
    RegisterPWebCtr();
    RegisterPHttpCtr();
    RegisterWebClients();
    // The system facade's look-ups go through this client's GET, without retries.
    PSys::SetHttpGet([](const std::string& url, std::function<void(int, const Value&)> cb, int timeout) {
        auto http = PSltCtr::Slt<PHttpCtr>(true);
        if (!http) return cb(0, Value());
        http->Get(url, std::move(cb), timeout, 0);
    });
}

}  // namespace PModule
