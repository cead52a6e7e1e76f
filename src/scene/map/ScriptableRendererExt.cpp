/*
 * Finds render pipeline features by type name and changes their active flag and settings through
 * the type registry. Each request starts from the current pipeline asset, walks its renderer data
 * to the feature, then reaches the settings record and its float by field name. The field and
 * type-name look-ups go through caches held by the current engine, while the activation counts are
 * static. RenderfeatureBdl drives the counted switch from its enable and disable callbacks, so the
 * two calls must stay paired.
 */
#include "scene/map/ScriptableRendererExt.h"

#include <unordered_map>
#include <utility>

#include "base/Bind.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

using engine::RendererFeaturePtr;

std::map<std::string, int> ScriptableRendererExt::s_ActiveCounts;

namespace {

// The caches the engine's start-up replaces: one set per engine.
struct RendererExtCaches {
    explicit RendererExtCaches(engine::Engine&) {}
    // The type is part of the key because different types may have fields of the same name.
    struct Key {
        const base::TypeInfo* type;
        std::string name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.type) ^ (std::hash<std::string>()(k.name) << 1);
        }
    };
    // A null value records a field that was looked up and not found.
    std::unordered_map<Key, const base::FieldInfo*, KeyHash> s_FieldCache;
    std::unordered_map<const std::type_info*, std::string> s_TypeNames;
};

RendererExtCaches& Caches() {
    return engine::Engine::Current().Service<RendererExtCaches>();
}

const base::TypeInfo* TypeOf(const base::Object& o) {
    return base::TypeRegistry::Instance().Find(typeid(o));
}

// The registry is asked once per dynamic type, and a type it does not know is stored with an empty
// name. The returned reference stays valid when more names are added, because an unordered_map
// does not move its elements.
const std::string& ShortName(const engine::RendererFeature& f) {
    auto& names = Caches().s_TypeNames;
    auto it = names.find(&typeid(f));
    if (it != names.end()) return it->second;
    const base::TypeInfo* t = TypeOf(f);
    return names.emplace(&typeid(f), t ? t->shortName : std::string()).first->second;
}

// The settings record of a feature, as the value its field holds; null when missing.
base::Value SettingsOf(const RendererFeaturePtr& feature, const std::string& settings) {
    if (!feature) return {};
    const base::FieldInfo* f = ScriptableRendererExt::GetFieldCached(TypeOf(*feature), settings);
    if (!f || !f->get) return {};
    return f->get(base::Value(std::static_pointer_cast<base::Object>(feature)));
}

}  // namespace

// Returns the first match in list order, or null when the asset, its list field or the feature is
// missing. The feature itself is not cached, so a change of the current asset takes effect on the
// next call.
RendererFeaturePtr ScriptableRendererExt::GetRendererFeature(const std::string& typeName) {
    auto asset = engine::RenderPipelineAsset::Current();
    if (!asset) return nullptr;
    const base::FieldInfo* listField = GetFieldCached(TypeOf(*asset), "m_RendererDataList");
    if (!listField || !listField->get) return nullptr;
    const base::Value list = listField->get(base::Value(std::static_pointer_cast<base::Object>(asset)));
    if (!list.AsList()) return nullptr;
    for (const base::Value& d : *list.AsList()) {
        auto data = d.As<engine::RendererData>();
        // Entries that are empty or of another type are skipped.
        if (!data) continue;
        for (const RendererFeaturePtr& f : data->rendererFeatures)
            if (f && ShortName(*f) == typeName) return f;
    }
    return nullptr;
}

// Calls with on, on, off, off take the count through 1, 2, 1, 0, and the feature's flag is set on
// the first and the last call alone.
bool ScriptableRendererExt::SetRendererFeatureActive(const std::string& featureName, bool isActive) {
    RendererFeaturePtr f = GetRendererFeature(featureName);
    if (!f) return false;
    // A name without an entry starts at 0, so a first call that deactivates goes to the last
    // branch and still switches the feature off.
    int& c = s_ActiveCounts[featureName];
    if (isActive) {
        if (c <= 0) {
            c = 1;
            f->SetActive(true);
        } else {
            ++c;
        }
    } else if (c > 1) {
        --c;
    } else {
        c = 0;
        f->SetActive(false);
    }
    return true;
}

int ScriptableRendererExt::ActiveCount(const std::string& featureName) {
    // Uses find, because operator[] would add an entry for a name that was merely asked about.
    auto it = s_ActiveCounts.find(featureName);
    return it == s_ActiveCounts.end() ? 0 : it->second;
}

// Reads the feature's own flag, which can be true while its count is 0, since SetSsaoEnabled
// bypasses the counts.
bool ScriptableRendererExt::GetSsaoEnabled() {
    RendererFeaturePtr f = ssao();
    return f && f->IsActive();
}

void ScriptableRendererExt::SetSsaoEnabled(bool enabled) {
    if (RendererFeaturePtr f = ssao()) f->SetActive(enabled);
}

const base::FieldInfo* ScriptableRendererExt::GetFieldCached(const base::TypeInfo* type,
                                                             const std::string& name) {
    // TypeOf gives null for an unregistered type, so the callers can pass its result on unchecked.
    if (!type) return nullptr;
    auto& cache = Caches().s_FieldCache;
    RendererExtCaches::Key key{type, name};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const base::FieldInfo* f = type->FindField(name, base::Bind::Instance | base::Bind::NonPublic);
    cache.emplace(std::move(key), f);
    return f;
}

float ScriptableRendererExt::GetSettingFloat(const RendererFeaturePtr& feature, const std::string& settings,
                                             const std::string& name) {
    // Kept in a local, because obj is a reference obtained from it.
    const base::Value record = SettingsOf(feature, settings);
    const base::ObjectPtr& obj = record.AsObject();
    if (!obj) return 0;
    const base::FieldInfo* f = GetFieldCached(TypeOf(*obj), name);
    if (!f || !f->get) return 0;
    return f->get(record).AsFloat();
}

void ScriptableRendererExt::SetSettingFloat(const RendererFeaturePtr& feature, const std::string& settings,
                                            const std::string& name, float value) {
    const base::Value record = SettingsOf(feature, settings);
    const base::ObjectPtr& obj = record.AsObject();
    if (!obj) return;
    const base::FieldInfo* f = GetFieldCached(TypeOf(*obj), name);
    // Writes into the record object; the feature's own settings field is not assigned again.
    if (f && f->set) f->set(record, base::Value(static_cast<double>(value)));
}

void RenderfeatureBdl::OnEnable() {
    // Two enabled components naming the same feature bring its count to 2, so it stays on until
    // both are disabled. Unknown names are passed over.
    for (const auto& n : featureNames) ScriptableRendererExt::SetRendererFeatureActive(n, true);
}

void RenderfeatureBdl::OnDisable() {
    // Reads the list afresh, so it has to hold the same names as at OnEnable for the counts to
    // balance.
    for (const auto& n : featureNames) ScriptableRendererExt::SetRendererFeatureActive(n, false);
}

void RegisterRendererExtTypes() {
    using E = ScriptableRendererExt;
    // ssao and decals are registered with a getter alone, the other properties with a getter and a
    // setter.
    base::ClassBuilder<E>("PModule.ScriptableRendererExt", base::TypeKind::Static)
        .Static("GetRendererFeature", &E::GetRendererFeature)
        .Params({"typeName"})
        .Static("SetRendererFeatureActive", &E::SetRendererFeatureActive)
        .Params({"featureName", "isActive"})
        .StaticProperty("ssao", &E::ssao)
        .StaticProperty("ssaoEnabled", &E::GetSsaoEnabled, &E::SetSsaoEnabled)
        .StaticProperty("ssaoRadius", &E::GetSsaoRadius, &E::SetSsaoRadius)
        .StaticProperty("ssaoIntensity", &E::GetSsaoIntensity, &E::SetSsaoIntensity)
        .StaticProperty("ssaoDirectLightingStrength", &E::GetSsaoDirectLightingStrength,
                        &E::SetSsaoDirectLightingStrength)
        .StaticProperty("decals", &E::decals)
        .StaticProperty("decalsMaxDrawDistance", &E::GetDecalsMaxDrawDistance, &E::SetDecalsMaxDrawDistance);
    engine::ComponentClass<RenderfeatureBdl>("PModule.RenderfeatureBdl")
        .Base<engine::Component>()
        .Field("featureNames", &RenderfeatureBdl::featureNames);
}

}  // namespace PModule
