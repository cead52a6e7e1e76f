#include "net/http/MURL.h"

#include "base/Value.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

const base::Value* Setting(const char* name) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e && e->Settings() ? e->Settings()->Find(name) : nullptr;
}

std::string Text(const char* name) {
    const base::Value* v = Setting(name);
    return v && v->IsString() ? v->AsString() : std::string();
}

}  // namespace

std::vector<std::string> MURL::URL_ResServerSetting() {
    std::vector<std::string> out(4);
    if (const base::Value* v = Setting("URL_ResServerSetting"))
        if (const base::ListPtr& list = v->AsList())
            for (std::size_t i = 0; i < out.size() && i < list->size(); ++i)
                if ((*list)[i].IsString()) out[i] = (*list)[i].AsString();
    return out;
}

std::string MURL::APP_LINK() {
    return Text("APP_LINK");
}

std::string MURL::HFURL_ROOT() {
    return Text("HFURL_ROOT");
}

}  // namespace PModule
