#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Opens web pages for the native part. Nothing is started here (no browser, no shell): the page
// is recorded, and a deployment or a test reads what was opened.
class UrlOpener {
public:
    void Open(std::string url) {
        std::lock_guard lock(mu_);
        opened_.push_back(std::move(url));
    }
    std::vector<std::string> Opened() const {
        std::lock_guard lock(mu_);
        return opened_;
    }

private:
    mutable std::mutex mu_;
    std::vector<std::string> opened_;
};

}  // namespace engine
