#include "core/MConfig.h"
#include "core/PDebug.h"
#include "hotfix/HotFixPath.h"
#include "hotfix/PHotFixCtr.h"

namespace PModule {

using base::Value;

namespace {

// The last part of a section's path, its name.
std::string SectionName(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void PHotFixCtr::Start(BoolCb) {
    PDebug::Log("PHotFixCtr Start");
    hfLevel = static_cast<int>(HF_LEVEL::NONE);
    levelResettable = true;
}

void PHotFixCtr::LoadLocalManifest() {
    if (levelResettable) hfLevel = static_cast<int>(HF_LEVEL::NONE);
    base::DictPtr manifest = ReadJsonFile(hotfix::Join(DestinationRoot(), MConfig::MANIFEST_NAME));
    if (!manifest) return;
    if (const Value* arr = manifest->Find(MHFMainKey::sectionArr); arr && arr->IsList()) {
        sectionDic.clear();
        for (const Value& e : *arr->AsList()) {
            if (!e.IsString()) continue;
            std::string name = SectionName(e.AsString());
            if (!sectionDic.emplace(name, e.AsString()).second)
                PDebug::LogWarning("LoadLocalManifest: the section name {0} is used twice; {1} is left out",
                                   name, e.AsString());
        }
    }
    if (auto version = hotfix::TextOrNone(manifest, MHFMainKey::version)) MConfig::VERSION_RES = *version;
}

}  // namespace PModule
