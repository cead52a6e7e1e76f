#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Player preferences: a string, int and float map kept in memory and persisted as a JSON
// file. Saving writes a temporary file and renames it, so a crash never leaves half a file.
class PlayerPrefs {
public:
    using Entry = std::variant<std::string, int, float>;

    PlayerPrefs() = default;
    // Loads the file when it exists; a missing or unreadable file gives empty preferences.
    explicit PlayerPrefs(std::string path);

    void SetPath(std::string path);
    const std::string& Path() const { return path_; }
    bool Load();

    // Typed reads give the fallback when the key is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file (readable by the user only) when something changed since the last save.
    // Never throws: a failure is written to the console and gives false; nothing in memory is
    // lost.
    bool Save() noexcept;
    bool Dirty() const { return dirty_; }

private:
    mutable std::mutex mu_;
    std::string path_;
    std::map<std::string, Entry, std::less<>> map_;
    bool dirty_ = false;
};

}  // namespace engine
