#include "engine/device/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/device/Console.h"
#include "engine/io/FileUtil.h"

namespace engine {

PlayerPrefs::PlayerPrefs(std::string path) : path_(std::move(path)) {
    Load();
}

void PlayerPrefs::SetPath(std::string path) {
    std::lock_guard lock(mu_);
    path_ = std::move(path);
}

bool PlayerPrefs::Load() {
    std::lock_guard lock(mu_);
    map_.clear();
    dirty_ = false;
    if (path_.empty()) return false;
    std::string text;
    if (!ReadWholeFile(path_, text)) return false;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        if (v.is_string())
            map_[k] = v.get<std::string>();
        else if (v.is_number_integer())
            map_[k] = v.get<int>();
        else if (v.is_number_float())
            map_[k] = v.get<float>();
    }
    return true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mu_);
    auto it = map_.find(key);
    if (it == map_.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mu_);
    auto it = map_.find(key);
    if (it == map_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mu_);
    auto it = map_.find(key);
    if (it == map_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

void PlayerPrefs::SetString(std::string_view key, std::string value) {
    std::lock_guard lock(mu_);
    map_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mu_);
    map_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mu_);
    map_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    std::lock_guard lock(mu_);
    return map_.find(key) != map_.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(mu_);
    auto it = map_.find(key);
    if (it != map_.end()) {
        map_.erase(it);
        dirty_ = true;
    }
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(mu_);
    if (!map_.empty()) dirty_ = true;
    map_.clear();
}

bool PlayerPrefs::Save() noexcept {
    try {
        std::lock_guard lock(mu_);
        if (path_.empty()) return false;
        if (!dirty_ && std::filesystem::exists(path_)) return true;
        nlohmann::json j = nlohmann::json::object();
        for (const auto& entry : map_) {
            std::visit([&](const auto& x) { j[entry.first] = x; }, entry.second);
        }
        // Values come from scripts: a sequence that is not UTF-8 is written as U+FFFD rather than
        // losing the whole file.
        std::string text = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
        if (!WriteFileAtomic(path_, text, FileAccess::UserOnly)) {
            Console::Write("PlayerPrefs: could not write " + path_);
            return false;
        }
        dirty_ = false;
        return true;
    } catch (const std::exception& e) {
        Console::Write(std::string("PlayerPrefs: could not save: ") + e.what());
        return false;
    }
}

}  // namespace engine
