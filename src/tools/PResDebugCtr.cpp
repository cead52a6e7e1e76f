/*
 * Holds two tables of known items and answers lookups in them, while its load methods pass an
 * empty value to the callback and return the same. The static forms go through Instance, which may
 * create the controller, and fall back to the same empty answer when there is no engine. SetData
 * fills the tables that GetResItem searches. Type lookup and path building stand apart and use no
 * controller.
 */
#include "tools/PResDebugCtr.h"

#include <filesystem>
#include <unordered_map>

#include "core/PReflectCtr.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

std::unordered_map<std::string, const base::TypeInfo*>& TypeCache() {
    static std::unordered_map<std::string, const base::TypeInfo*> cache;
    return cache;
}

// A missing table and an unknown name both give null, so callers need no check before SetData has
// run.
std::shared_ptr<Assets::UITool::PResDebugItem> Lookup(const std::shared_ptr<PResDebugTable>& t,
                                                      const std::string& name) {
    if (!t) return nullptr;
    const auto it = t->find(name);
    return it == t->end() ? nullptr : it->second;
}

}  // namespace

engine::Ref<PResDebugCtr>& PResDebugCtr::Slot() {
    static engine::Ref<PResDebugCtr> instance;
    return instance;
}

PResDebugCtr* PResDebugCtr::Instance() {
    // A controller still held in the slot wins; a new one is made only when the slot is empty and
    // an engine exists. Callers must therefore handle null.
    if (PResDebugCtr* c = Slot().Get()) return c;
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    auto node = engine::Node::Create(kNodeName);
    auto made = node->AddComponent<PResDebugCtr>();
    node->KeepAcrossScenes();
    Slot() = engine::Ref<PResDebugCtr>(made);
    return made.get();
}

void PResDebugCtr::SetInstance(PResDebugCtr* c) {
    Slot() = engine::Ref<PResDebugCtr>::FromRaw(c);
}

void PResDebugCtr::SetData(const PResDebugPtr& d) {
    // Reads the slot and not Instance, so this call never creates a controller; without one the
    // data is ignored.
    PResDebugCtr* c = Slot().Get();
    if (!c || !d) return;
    // The tables are shared, not copied: entries later added to d's tables show up in lookups
    // here. A null table replaces the old one and makes its lookups miss.
    c->resDic = d->resDic;
    c->srcDic = d->srcDic;
}

std::shared_ptr<Assets::UITool::PResDebugItem> PResDebugCtr::GetResItem(const std::string& fileName,
                                                                        int resType) const {
    if (resType == 2) return Lookup(srcDic, fileName);
    if (resType == 1) return Lookup(resDic, fileName);
    // Type 3, like any value other than 1 and 2, tries the catalog first, so a name in both tables
    // gives the catalog's item.
    if (auto item = Lookup(resDic, fileName)) return item;
    return Lookup(srcDic, fileName);
}

bool PResDebugCtr::CheckResExist(const std::string& fileName, int resType) const {
    return GetResItem(fileName, resType) != nullptr;
}

base::Value PResDebugCtr::LoadRes(const std::string& fileName, const std::optional<std::string>&, int resType,
                                  const std::optional<std::string>&, const ObjectCallback& callback) {
    (void)GetResItem(fileName, resType);
    // The callback runs before the method returns, so a caller must have its own state ready
    // before it calls.
    if (callback) callback(base::Value());
    return base::Value();
}

base::Value PResDebugCtr::LoadResStatic(const std::string& fileName, const std::optional<std::string>& type,
                                        int resType, const std::optional<std::string>& suffix,
                                        const ObjectCallback& callback) {
    if (PResDebugCtr* c = Instance()) return c->LoadRes(fileName, type, resType, suffix, callback);
    // Without a controller the callback still runs, so a caller waiting on it is not left hanging.
    if (callback) callback(base::Value());
    return base::Value();
}

base::Value PResDebugCtr::LoadPrefab(const std::string&, engine::Node*, const ObjectCallback& callback) {
    if (callback) callback(base::Value());
    return base::Value();
}

base::Value PResDebugCtr::LoadPrefabStatic(const std::string& fileName, engine::Node* parent,
                                           const ObjectCallback& callback) {
    if (PResDebugCtr* c = Instance()) return c->LoadPrefab(fileName, parent, callback);
    if (callback) callback(base::Value());
    return base::Value();
}

base::Value PResDebugCtr::LoadScene(const std::string&, const ObjectCallback& callback) {
    if (callback) callback(base::Value());
    return base::Value();
}

base::Value PResDebugCtr::LoadSceneStatic(const std::string& fileName, const ObjectCallback& callback) {
    if (PResDebugCtr* c = Instance()) return c->LoadScene(fileName, callback);
    if (callback) callback(base::Value());
    return base::Value();
}

const base::TypeInfo* PResDebugCtr::FindType(const std::string& typeName) {
    auto& cache = TypeCache();
    // The key is the name as asked for, without the namespace, so a repeated request skips both
    // searches.
    if (const auto it = cache.find(typeName); it != cache.end()) return it->second;
    // The reflection helper's search over the modules in load order, engine's namespace first.
    const base::TypeInfo* t = PReflectCtr::FindType(typeName, true);
    if (!t) t = PReflectCtr::FindType(typeName, false);
    if (!t) return nullptr;
    // Only hits are stored; a type registered after a failed search can still be found later.
    cache.emplace(typeName, t);
    return t;
}

std::string PResDebugCtr::GetProjPath(const std::optional<std::string>& filePath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error-code overload doesn't throw; on failure the path is empty and dir is just the
    // separator.
    std::string cwd = fs::current_path(ec).string();
    for (char& ch : cwd)
        if (ch == '\\') ch = static_cast<char>(fs::path::preferred_separator);
    const std::string dir = cwd + static_cast<char>(fs::path::preferred_separator);
    if (!filePath || filePath->empty()) return dir;
    // With "/work" as the working directory, "a/b.txt" gives "/work/a/b.txt". An absolute filePath
    // replaces dir altogether, as the path operator defines.
    return (fs::path(dir) / *filePath).string();
}

}  // namespace PModule
