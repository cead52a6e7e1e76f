#include "res/files/PFileCtrDetail.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "base/Text.h"
#include "core/PMTDispatcher.h"
#include "engine/device/Console.h"
#include "engine/object/TaskPool.h"

namespace PModule::filedetail {

namespace fs = std::filesystem;

std::vector<Entry> List(const std::string& dir) {
    std::vector<Entry> out;
    for (const fs::directory_entry& de : fs::directory_iterator(dir)) {
        Entry e;
        e.name = de.path().filename().string();
        std::error_code ec;
        e.isLink = de.is_symlink(ec);
        e.isDir = de.is_directory(ec);
        e.isFile = !e.isDir;
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

std::string FullPath(const std::string& path) {
    if (path.empty()) Fail("Could not open folder", path, ENOENT);
    std::string s = fs::absolute(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string Join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // "*.*" takes every name, those without a dot too.
    if (pattern == "*.*") return true;
    std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

namespace {
std::string TypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}
}  // namespace

std::string Describe(const std::exception& e) {
    return TypeName(typeid(e)) + ": " + e.what();
}

std::string DescribeCurrent() {
    try {
        throw;
    } catch (const std::exception& e) {
        return Describe(e);
    } catch (...) {
        return "unknown error";
    }
}

void Fail(const std::string& what, const std::string& path, int err) {
    // The path goes into log lines: a script may pass any text as one.
    throw fs::filesystem_error(what, fs::path(base::Abbreviate(path)),
                               std::error_code(err, std::generic_category()));
}

base::Bytes ReadAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("Could not open file", path, errno);
    base::Bytes out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<std::size_t>(st.st_size));
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
        std::size_t have = out.size();
        out.resize(have + kChunk);
        ssize_t n = ::read(fd, out.data() + have, kChunk);
        if (n < 0) {
            if (errno == EINTR) {
                out.resize(have);
                continue;
            }
            int err = errno;
            ::close(fd);
            Fail("Could not read file", path, err);
        }
        out.resize(have + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    ::close(fd);
    return out;
}

void CopyInto(const std::string& src, FileStage& stage) {
    int fd = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("Could not open file", src, errno);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail("Could not read file", src, err);
        }
        if (n == 0) break;
        try {
            stage.Write(buf, static_cast<std::size_t>(n));
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
}

void ErrorLog(const std::string& line) {
    engine::Console::Write(line);
}

void RunOnWorker(std::function<void()> work) {
    engine::TaskPool::Shared().Post([work = std::move(work)] {
        try {
            work();
        } catch (...) {
            ErrorLog("PFileCtr worker error:" + DescribeCurrent());
        }
    });
}

bool OnFileWorker() {
    return engine::TaskPool::Shared().OnWorker();
}

void ReturnToStarter(bool startedOnWorker, std::function<void()> step) {
    if (startedOnWorker)
        step();
    else
        PMTDispatcher::Enqueue(std::move(step));
}

}  // namespace PModule::filedetail
