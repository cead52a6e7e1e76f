#include <algorithm>

#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "res/atlas/PDynAtlasCtr.h"
#include "res/manager/PResCtr.h"
#include "res/manager/PResHooks.h"

namespace PModule {

namespace {

bool Holds(const std::vector<std::string>* list, const std::string& s) {
    return list && std::find(list->begin(), list->end(), s) != list->end();
}

}  // namespace

void PResCtr::AddCacheAASBdl(const std::string& label, const engine::AssetHandle& bdl,
                             const std::string& name, const std::string& key) {
    if (!cacheByLabel || !cacheByKey) return;
    if (label.empty() && key.empty()) {
        bdl.Release();
        return;
    }
    CacheMap& cache = label.empty() ? *cacheByKey : *cacheByLabel;
    const std::string& group = label.empty() ? key : label;
    CacheList* list = cache.Find(group);
    if (!list) {
        cache.Set(group, CacheList{std::make_shared<AASCacheItem>(label.empty() ? key : name, bdl)});
        return;
    }
    // The listed handle keeps the assets: a second one of the same operation is dropped.
    for (const auto& item : *list)
        if (item->bd == bdl) {
            bdl.Release();
            return;
        }
    list->push_back(std::make_shared<AASCacheItem>(name, bdl));
}

void PResCtr::ReleaseList(const std::string& label, const CacheList& list) {
    for (const auto& item : list)
        if (!item->bd.Release())
            PDebug::LogError("RmvCacheAASBdlByName error label:" + label + "  name:" + item->nm);
}

bool PResCtr::RmvCacheAASBdlByName(const std::string& name, const std::string& label) {
    if (!cacheByLabel) return false;
    auto takeNamed = [&name](CacheList& list) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const AASCacheItemPtr& i) { return i->nm == name; });
        if (it == list.end()) return false;
        AASCacheItemPtr item = *it;
        list.erase(it);
        item->bd.Release();
        return true;
    };
    if (!label.empty()) {
        CacheList* list = cacheByLabel->Find(label);
        if (!list) return false;
        if (!name.empty()) return takeNamed(*list);
        RmvCacheShadersByLabel(label);
        CacheList items = std::move(*list);
        cacheByLabel->Erase(label);
        ReleaseList(label, items);
        return true;
    }
    if (name.empty()) return false;
    for (auto& [l, list] : *cacheByLabel)
        if (takeNamed(list)) return true;
    return false;
}

bool PResCtr::RmvCacheAASBdlsByLabel(const std::string& label) {
    return RmvCacheAASBdlByName("", label);
}

void PResCtr::RmvCacheAASBdlsByLabels(const std::vector<std::string>& labels) {
    for (const auto& l : labels) RmvCacheAASBdlsByLabel(l);
}

void PResCtr::RmvCacheAASBdls(const std::vector<std::string>* excludes) {
    if (!cacheByLabel) return;
    std::vector<std::string> labels = cacheByLabel->Keys();
    if (!excludes) {
        RmvCacheAASBdlsByLabels(labels);
        return;
    }
    for (const auto& l : labels)
        if (!Holds(excludes, l)) RmvCacheAASBdlsByLabel(l);
}

void PResCtr::RmvCacheAASBdlsNoLabel(const std::string& key) {
    if (!cacheByKey) return;
    std::vector<std::string> keys = key.empty() ? cacheByKey->Keys() : std::vector<std::string>{key};
    for (const auto& k : keys) {
        CacheList* list = cacheByKey->Find(k);
        if (!list) continue;
        CacheList items = std::move(*list);
        cacheByKey->Erase(k);
        for (const auto& item : items) item->bd.Release();
    }
}

// ---- label references ----

bool PResCtr::ReleaseLabelRef(const std::string& label) {
    std::int32_t* count = labelRefCount.Find(label);
    if (!count) return true;
    const std::int32_t c = *count;
    *count = c < 2 ? 0 : c - 1;
    return c < 2;
}

std::vector<std::string> PResCtr::ReleaseLabelRefs(const std::vector<std::string>& labels) {
    std::vector<std::string> gone;
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        if (ReleaseLabelRef(*it)) gone.push_back(*it);
    return gone;
}

void PResCtr::ResetLabelRefs(const std::vector<std::string>* excludes) {
    if (!excludes) {
        labelRefCount.Clear();
        return;
    }
    for (auto& [label, count] : labelRefCount)
        if (!Holds(excludes, label)) count = 0;
}

// ---- clearing ----

void PResCtr::ClearMemory_AAS(const std::vector<std::string>* labels,
                              const std::vector<std::string>* excludes) {
    if (labels) {
        RmvCacheAASBdlsByLabels(ReleaseLabelRefs(*labels));
    } else if (excludes) {
        ResetLabelRefs(excludes);
        RmvCacheAASBdls(excludes);
    } else {
        ResetLabelRefs(nullptr);
        RmvCacheShadersAll();
        RmvCacheAASBdls(nullptr);
        RmvCacheAASBdlsNoLabel("");
    }
}

void PResCtr::ClearMemory(const std::vector<std::string>* labels, const std::vector<std::string>* excludes) {
    if (PResHooks::clearAudioCache) PResHooks::clearAudioCache();
    ClearMemory_AAS(labels, excludes);
    PDynAtlasCtr::ClearMemory();
    // There is no managed heap to collect; what nothing holds any more is unloaded.
    if (auto* e = engine::Engine::CurrentOrNull()) e->Assets().UnloadUnusedAssets();
    if (PResHooks::luaGC) PResHooks::luaGC();
}

// ---- shaders ----

engine::ShaderPtr PResCtr::GetShader(const std::string& shaderName, const std::string& label) {
    if (const auto* found = shaderInstances[label].Find(shaderName)) return *found;
    engine::ShaderPtr shader;
    const std::string ext = ".shader";
    if (shaderName.size() >= ext.size() &&
        shaderName.compare(shaderName.size() - ext.size(), ext.size(), ext) == 0)
        shader = std::dynamic_pointer_cast<engine::Shader>(
            LoadRes(engine::AssetSystem::TypeOf<engine::Shader>(), shaderName, 1));
    else
        shader = Assets().FindShader(shaderName);
    if (shader) shaderInstances[label].Set(shaderName, shader);
    return shader;
}

void PResCtr::RmvCacheShadersByLabel(const std::string& label) {
    shaderInstances.Erase(label);
}

void PResCtr::RmvCacheShadersAll() {
    shaderInstances.Clear();
}

}  // namespace PModule
