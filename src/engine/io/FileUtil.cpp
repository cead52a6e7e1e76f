#include "engine/io/FileUtil.h"

#include "engine/io/FileStage.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// The absolute path with every link of its existing part resolved, as its components.
bool Components(const std::string& path, std::vector<std::string>& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path abs = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    if (ec) return false;
    fs::path real = fs::weakly_canonical(abs, ec);
    if (ec) return false;
    out.clear();
    for (const fs::path& part : real.lexically_normal()) {
        std::string s = part.string();
        if (!s.empty()) out.push_back(std::move(s));
    }
    return true;
}

// ".." segments that climb above the start, read lexically.
bool ClimbsOut(std::string_view rel) {
    int depth = 0;
    std::size_t i = 0;
    while (i <= rel.size()) {
        std::size_t j = rel.find('/', i);
        if (j == std::string_view::npos) j = rel.size();
        std::string_view seg = rel.substr(i, j - i);
        if (seg == "..") {
            if (--depth < 0) return true;
        } else if (!seg.empty() && seg != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return false;
}

}  // namespace

bool PathWithin(const std::string& base, const std::string& path) {
    if (base.empty()) return false;
    std::vector<std::string> b, p;
    if (!Components(base, b) || !Components(path, p)) return false;
    if (p.size() < b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i] != p[i]) return false;
    return true;
}

std::string JoinWithin(const std::string& base, std::string_view rel) {
    if (base.empty() || rel.empty() || rel.front() == '/' || ClimbsOut(rel) ||
        rel.find('\0') != std::string_view::npos)
        return {};
    std::string joined = base;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += rel;
    return PathWithin(base, joined) ? joined : std::string();
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, FileAccess access) {
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    try {
        FileStage stage(path);
        if (access == FileAccess::UserOnly) stage.SetMode(0600);
        stage.Write(data.data(), data.size());
        stage.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace engine
