#pragma once

#include <mutex>
#include <string>

namespace engine {

class Engine;

// The system clipboard's text, an engine service. The text stays in the process; a phone's
// device layer would hand it to the system.
class Clipboard {
public:
    explicit Clipboard(Engine&) {}

    void SetText(std::string text) {
        std::lock_guard lock(mu_);
        text_ = std::move(text);
    }
    std::string Text() const {
        std::lock_guard lock(mu_);
        return text_;
    }

private:
    mutable std::mutex mu_;
    std::string text_;
};

}  // namespace engine
