#include "native/PAppCtr.h"

#include <array>

#include "base/Bind.h"
#include "base/Limits.h"
#include "base/Text.h"
#include "core/NotifyKey.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

namespace {

constexpr std::array<std::string_view, 9> kQuietAnswers = {
    NotifyKey::sys_nativelogion_googlelogin,
    NotifyKey::sys_nativelogion_googlelogincheck,
    NotifyKey::sys_nativelogion_googlegetprofile,
    NotifyKey::sys_nativelogion_applelogin,
    NotifyKey::sys_nativelogion_applelogincheck,
    NotifyKey::sys_fbctr_login,
    NotifyKey::sys_fbctr_logincheck,
    NotifyKey::sys_fbctr_getprofile,
    NotifyKey::sys_fbctr_logout,
};

std::size_t MaxMessageBytes() {
    return static_cast<std::size_t>(std::max<std::int64_t>(0, base::GetLimits().nativeMessageBytes));
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Checks the outline before the full parse: one object, nested no deeper than the bound, nothing
// after it but blanks.
bool CheckOutline(std::string_view text, std::string& error) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size() || text[i] != '{') {
        error = "not a JSON object";
        return false;
    }
    const std::int64_t maxDepth = base::GetLimits().nativeMessageDepth;
    std::int64_t depth = 0;
    bool inString = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                error = "nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if (c == '}' || c == ']') {
            if (--depth == 0) break;
        }
    }
    if (depth != 0) {
        error = "unterminated JSON object";
        return false;
    }
    for (++i; i < text.size(); ++i)
        if (!IsSpace(text[i])) {
            error = "text after the JSON object at position " + std::to_string(i);
            return false;
        }
    return true;
}

// The event name a "notify" value gives: a string's content, a number's or a boolean's text.
bool EventName(const base::Value& v, std::string& out) {
    if (v.IsString()) {
        out = v.AsString();
        return true;
    }
    if (v.IsNumber() || v.IsBool()) {
        out = base::ToText(v);
        return true;
    }
    return false;
}

}  // namespace

bool PAppCtr::IsQuietAnswer(std::string_view notify) {
    for (std::string_view q : kQuietAnswers)
        if (q == notify) return true;
    return false;
}

base::DictPtr PAppCtr::ParseMessage(std::string_view text, std::string& error) {
    if (text.size() > MaxMessageBytes()) {
        error = std::to_string(text.size()) + " bytes, more than " + std::to_string(MaxMessageBytes());
        return nullptr;
    }
    if (!CheckOutline(text, error)) return nullptr;
    base::Value v = PDataParse::JSONParse(text);
    if (!v.IsDict()) {
        error = "malformed JSON";
        return nullptr;
    }
    return v.AsDict();
}

void PAppCtr::ReceiveNativeMsg(const std::string& msg) {
    std::string error;
    if (msg.size() > MaxMessageBytes()) {
        PDebug::LogError("ReceiveNativeMsg Error: " + std::to_string(msg.size()) + " bytes, more than " +
                         std::to_string(MaxMessageBytes()));
        return;
    }
    base::DictPtr obj = msg.empty() ? nullptr : ParseMessage(msg, error);
    const base::Value* notify = obj ? obj->Find("notify") : nullptr;
    std::string name;
    const bool named = notify && EventName(*notify, name);
    PDebug::Log("ReceiveNativeMsg msg:" + (named && IsQuietAnswer(name) ? name : msg));
    if (msg.empty()) return;
    if (!obj) {
        PDebug::LogError("ReceiveNativeMsg Error:" + error);
        return;
    }
    if (!notify) return;
    if (!named) {
        PDebug::LogError(std::string("ReceiveNativeMsg Error: \"notify\" is ") +
                         base::KindName(notify->Kind()) + ", not an event name");
        return;
    }
    // Null while the registry has creation closed (quitting): there is no bus to post on.
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true)) bus->SendNotify(name, base::MakeArgs({base::Value(obj)}));
}

void PAppCtr::Post(const char* name, base::Args args) {
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true)) bus->SendNotify(name, args);
}

void PAppCtr::PostForeground() {
    Post(NotifyKey::sys_appctr_foreground);
}

void PAppCtr::PostBackground() {
    Post(NotifyKey::sys_appctr_background);
}

void PAppCtr::OnApplicationPause(bool paused) {
    if (paused && focusState_) {
        focusState_ = false;
        PostBackground();
    } else if (!paused && !focusState_) {
        focusState_ = true;
        PostForeground();
    }
}

void PAppCtr::OnApplicationFocus(bool hasFocus) {
    if (hasFocus == focusState_) return;
    focusState_ = hasFocus;
    if (hasFocus)
        PostForeground();
    else
        PostBackground();
}

void PAppCtr::OnApplicationQuit() {
    Post(NotifyKey::sys_appctr_quit);
    DestroyAllOnce();
}

void PAppCtr::OnDestroy() {
    DestroyAllOnce();
}

void PAppCtr::DestroyAllOnce() {
    if (m_IsDestroy) return;
    m_IsDestroy = true;
    PSltCtr::DestroySltAll();
}

void PAppCtr::OnSceneLoaded(engine::Scene* scene, engine::SceneLoadMode) {
    Post(NotifyKey::sys_appctr_sceneloaded, base::MakeArgs({scene ? scene->GetName() : std::string()}));
}

void PAppCtr::OnSceneUnloaded(engine::Scene* scene) {
    Post(NotifyKey::sys_appctr_sceneunloaded, base::MakeArgs({scene ? scene->GetName() : std::string()}));
}

void PAppCtr::OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next) {
    Post(NotifyKey::sys_appctr_scenechanged, base::MakeArgs({previous ? previous->GetName() : std::string(),
                                                             next ? next->GetName() : std::string()}));
}

void PAppCtr::OnInitSlt() {
    PSltMono::OnInitSlt();
    Unsubscribe();
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return;
    // The handlers hold the component weakly: the engine's lists may outlive it.
    std::weak_ptr<PAppCtr> self = std::static_pointer_cast<PAppCtr>(shared_from_this());
    subscribedTo_ = e;
    loadedSub_ = e->SceneLoaded().Add([self](engine::Scene* s, engine::SceneLoadMode m) {
        if (auto p = self.lock()) p->OnSceneLoaded(s, m);
    });
    unloadedSub_ = e->SceneUnloaded().Add([self](engine::Scene* s) {
        if (auto p = self.lock()) p->OnSceneUnloaded(s);
    });
    changedSub_ = e->ActiveSceneChanged().Add([self](engine::Scene* a, engine::Scene* b) {
        if (auto p = self.lock()) p->OnActiveSceneChanged(a, b);
    });
}

void PAppCtr::Unsubscribe() {
    // Only from the engine that took them; ids of another engine name other handlers.
    if (subscribedTo_ && subscribedTo_ == engine::Engine::CurrentOrNull()) {
        subscribedTo_->SceneLoaded().Remove(loadedSub_);
        subscribedTo_->SceneUnloaded().Remove(unloadedSub_);
        subscribedTo_->ActiveSceneChanged().Remove(changedSub_);
    }
    subscribedTo_ = nullptr;
    loadedSub_ = unloadedSub_ = changedSub_ = 0;
}

void PAppCtr::OnDestroySlt() {
    PSltMono::OnDestroySlt();
    Unsubscribe();
}

void RegisterAppCtrTypes() {
    engine::ComponentClass<PAppCtr>("PModule.PAppCtr", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>()
        .Property("FocusState", &PAppCtr::GetFocusState, &PAppCtr::SetFocusState)
        .Method("ReceiveNativeMsg", &PAppCtr::ReceiveNativeMsg)
        .Params({"msg"})
        .Method("PostForeground", &PAppCtr::PostForeground)
        .Params({})
        .Method("PostBackground", &PAppCtr::PostBackground)
        .Params({})
        .Method("DestroyAllOnce", &PAppCtr::DestroyAllOnce)
        .Params({})
        .Method("OnInitSlt", &PAppCtr::OnInitSlt)
        .Params({})
        .Method("OnDestroySlt", &PAppCtr::OnDestroySlt)
        .Params({});
}

}  // namespace PModule
