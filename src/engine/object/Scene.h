#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Node.h"

namespace engine {

// A loaded scene: a name and its root nodes in order.
class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& GetName() const { return name_; }
    int GetHandle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    const std::string& GetPath() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); }
    std::size_t RootCount() const { return roots_.size(); }
    // The live root nodes in order.
    std::vector<Node*> GetRootNodes() const;
    const std::vector<std::shared_ptr<Node>>& Roots() const { return roots_; }

private:
    friend class Node;
    friend class Engine;

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::string path_;
    std::vector<std::shared_ptr<Node>> roots_;
    // While every root goes at once, a destroyed root leaves the list in one sweep at the end
    // instead of one search and shift each.
    bool sweeping_ = false;
};

enum class SceneLoadMode { Single, Additive };

}  // namespace engine
