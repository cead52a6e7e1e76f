#include "core/PlayerPrefsCtr.h"

#include <map>

#include "core/PDebug.h"
#include "engine/object/Engine.h"

namespace PModule {

namespace {

std::map<std::string, std::string, std::less<>>& Cache() {
    static std::map<std::string, std::string, std::less<>> cache;
    return cache;
}

// Without a running engine there is no store; the cache still answers.
engine::PlayerPrefs* Store() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? &e->Prefs() : nullptr;
}

}  // namespace

std::optional<std::string> PlayerPrefsCtr::GetData(std::string_view key) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    engine::PlayerPrefs* prefs = Store();
    if (!prefs || !prefs->HasKey(key)) return std::nullopt;
    std::string value = prefs->GetString(key);
    cache.insert_or_assign(std::string(key), value);
    return value;
}

void PlayerPrefsCtr::SetData(std::string_view key, std::string value) {
    Cache().insert_or_assign(std::string(key), value);
    if (engine::PlayerPrefs* prefs = Store()) prefs->SetString(key, std::move(value));
}

bool PlayerPrefsCtr::HasKey(std::string_view key) {
    if (Cache().contains(key)) return true;
    engine::PlayerPrefs* prefs = Store();
    return prefs && prefs->HasKey(key);
}

void PlayerPrefsCtr::DeleteKey(std::string_view key) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
    if (engine::PlayerPrefs* prefs = Store()) prefs->DeleteKey(key);
}

void PlayerPrefsCtr::DeleteKeyAll() {
    Cache().clear();
    if (engine::PlayerPrefs* prefs = Store()) prefs->DeleteAll();
}

void PlayerPrefsCtr::Save() {
    engine::PlayerPrefs* prefs = Store();
    // Preferences without a file (a headless run) have nothing to write.
    if (prefs && !prefs->Path().empty() && !prefs->Save())
        PDebug::LogError("PlayerPrefsCtr.Save Error: " + prefs->Path());
}

bool PlayerPrefsCtr::IsCached(std::string_view key) {
    return Cache().contains(key);
}

}  // namespace PModule
