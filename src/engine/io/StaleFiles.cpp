/*
 * Finds temporary files whose writing process has died and deletes them. A sweep walks a folder,
 * takes a process id out of each regular file's name and asks the system whether that process
 * exists. A name that does not fit the pattern yields 0, which the process check reports as not
 * gone, so such a file is kept.
 */
#include "engine/io/StaleFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

long TempFileWriter(std::string_view name, std::string_view ending, bool hidden) {
    if (hidden && (name.size() < 2 || name[0] != '.')) return 0;
    if (!name.ends_with(ending)) return 0;
    name.remove_suffix(ending.size());
    // For .a.txt.123_4.tmp the ending is already cut, the last underscore precedes 4 and the last
    // dot before it precedes 123, so the id is 123.
    const auto under = name.rfind('_');
    const auto dot = name.rfind('.', under);
    if (under == std::string_view::npos || dot == std::string_view::npos || dot + 1 >= under ||
        under + 1 >= name.size() || dot < (hidden ? 2u : 1u))
        return 0;
    for (char c : name.substr(under + 1))
        if (c < '0' || c > '9') return 0;
    long pid = 0;
    const std::string_view digits = name.substr(dot + 1, under - dot - 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return 0;
    return pid;
}

bool WriterGone(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
    // Signal 0 delivers nothing and only probes. A process of another user fails with EPERM, so
    // ESRCH alone means gone.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::size_t SweepDeadWriters(const std::string& folder, std::string_view ending, bool hidden,
                             bool recursive) {
    std::size_t removed = 0;
    std::error_code ec;
    // symlink_status does not follow links, so a folder that is itself a link is not swept.
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, ec))) return 0;
    auto consider = [&](const fs::directory_entry& e) {
        std::error_code fec;
        if (!e.is_regular_file(fec) || e.is_symlink(fec)) return;
        if (WriterGone(TempFileWriter(e.path().filename().native(), ending, hidden)) &&
            fs::remove(e.path(), fec))
            ++removed;
    };
    if (recursive) {
        for (auto it =
                 fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            consider(*it);
    } else {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            consider(*it);
    }
    return removed;
}

}  // namespace engine
