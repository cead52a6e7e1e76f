/*
 * Walks folder trees and answers questions about files, such as their size, age and whether a
 * folder counts as empty. Some listings build on Search, which matches a wildcard and leaves
 * hidden names in for its callers to drop; the others have a walker that filters as it goes.
 * Results gather in one vector passed down by reference, so a caller's own array is added to and
 * keeps its earlier content. The unbounded recursions do not enter linked folders they meet, which
 * keeps a link cycle from running forever; DirsByLevel may enter one, but its level count ends the
 * descent.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "res/files/NamePattern.h"
#include "res/files/PFileCtr.h"
#include "res/files/PFileCtrDetail.h"

namespace PModule {

namespace fs = std::filesystem;
using filedetail::Entry;
using filedetail::Join;
using filedetail::List;

namespace {

bool Hidden(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The wildcard search: matching entries of one kind, the top folder first, then each subfolder.
void Search(const std::string& dir, const std::string& pattern, bool recursive, bool wantDirs,
            std::vector<std::string>& out) {
    std::vector<Entry> entries = List(dir);
    for (const Entry& e : entries)
        if (e.isDir == wantDirs && filedetail::WildcardMatch(pattern, e.name))
            out.push_back(Join(dir, e.name));
    if (!recursive) return;
    // Descends whether or not the folder's own name matches: "*.txt" still finds "sub/a.txt"
    // although "sub" fails the pattern.
    for (const Entry& e : entries)
        if (e.isDir && !e.isLink) Search(Join(dir, e.name), pattern, true, wantDirs, out);
}

void WalkFiles(const std::string& dir, const std::vector<std::string>& excludePattern,
               const NamePattern* pattern, SearchDepth option, std::vector<std::string>& out) {
    // Tested on entry, so a hidden folder ends its whole branch, and a hidden starting folder
    // yields nothing.
    if (Hidden(NameOf(dir))) return;
    std::vector<Entry> entries = List(dir);
    for (const Entry& e : entries) {
        if (e.isDir) continue;
        if (!excludePattern.empty()) {
            // Only the name is lowered, so suffixes must come in lower case: ".meta" drops
            // "A.META".
            std::string lower = Lower(e.name);
            bool skip = false;
            for (const std::string& ex : excludePattern) {
                // The first suffix that fits decides. An empty one fits every name but keeps the
                // file, so {"", ".meta"} drops nothing, while {".meta", ""} still drops "a.meta".
                if (EndsWith(lower, ex)) {
                    skip = !ex.empty();
                    break;
                }
            }
            if (skip) continue;
        }
        if (Hidden(e.name)) continue;
        if (pattern && !pattern->Matches(e.name)) continue;
        out.push_back(Join(dir, e.name));
    }
    if (option != SearchDepth::AllFolders) return;
    for (const Entry& e : entries)
        if (e.isDir && !e.isLink) WalkFiles(Join(dir, e.name), excludePattern, pattern, option, out);
}

void DirsByLevel(const std::string& path, const std::string& searchPattern, SearchDepth option,
                 bool isSingleName, int level, const PFileCtr::DirTest& func, std::vector<std::string>& out) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return;
    std::vector<std::string> dirs;
    Search(path, searchPattern, option == SearchDepth::AllFolders, true, dirs);
    // Counts down to the generation wanted: with a top-only search, level 2 passes through the
    // direct subfolders and reports theirs. Level 1 or less reports the first generation.
    const int d = level - 1;
    for (const std::string& dir : dirs) {
        std::string name = NameOf(dir);
        if (Hidden(name)) continue;
        // The pattern, the dot test and func also apply to folders that are only passed through,
        // so a refused folder is not entered from here.
        if (func && !func(dir)) continue;
        if (d > 0)
            DirsByLevel(dir, searchPattern, option, isSingleName, d, func, out);
        else
            out.push_back(isSingleName ? name : dir);
    }
}

void DirPaths(const std::string& path, bool isTopOnly, bool showHide, std::vector<std::string>& out) {
    std::string full = filedetail::FullPath(path);
    std::vector<std::string> subs;
    std::vector<bool> links;
    for (const Entry& e : List(full)) {
        if (!e.isDir || (!showHide && Hidden(e.name))) continue;
        subs.push_back(Join(full, e.name));
        links.push_back(e.isLink);
    }
    // All siblings go in before any of their children: folders a and b with a/x inside give a, b,
    // a/x.
    out.insert(out.end(), subs.begin(), subs.end());
    if (isTopOnly) return;
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (!links[i]) DirPaths(subs[i], false, showHide, out);
}

// Collects the folders where a branch ends, those without visible subfolders. A linked folder
// counts as an end, and so does one whose only subfolders are hidden.
void LastDirs(const std::string& path, bool isLink, std::vector<std::string>& out) {
    std::vector<std::string> subs;
    std::vector<bool> links;
    if (!isLink) {
        std::string full = filedetail::FullPath(path);
        for (const Entry& e : List(full)) {
            if (!e.isDir || Hidden(e.name)) continue;
            subs.push_back(Join(full, e.name));
            links.push_back(e.isLink);
        }
    }
    if (subs.empty()) {
        // Added as passed in: a starting folder that is itself an end keeps the caller's spelling,
        // while deeper ones are built on the full path.
        out.push_back(path);
        return;
    }
    for (std::size_t i = 0; i < subs.size(); ++i) LastDirs(subs[i], links[i], out);
}

}  // namespace

// Makes sure the folder that will hold filePath exists. False means it was missing and has been
// created, not that the call failed; a failed creation throws, because create_directories is
// called without an error code.
bool PFileCtr::DirExistOrCreate(const std::string& filePath) {
    std::size_t slash = filePath.rfind('/');
    if (slash == std::string::npos) filedetail::Fail("The path has no folder", filePath, EINVAL);
    // "/a.txt" has its slash at 0, where substr would give an empty folder name, so the root is
    // named outright.
    std::string folder = slash == 0 ? std::string("/") : filePath.substr(0, slash);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder);
    return false;
}

std::vector<std::string> PFileCtr::FindFile(const std::string& path, const std::string& searchPattern,
                                            SearchDepth searchOption) {
    std::vector<std::string> out;
    Search(path, searchPattern, searchOption == SearchDepth::AllFolders, false, out);
    return out;
}

// Zero stands for a missing file, a folder or a failed query as well as for an empty file, so the
// result alone cannot tell them apart.
std::int64_t PFileCtr::GetFileSize(const std::string& filePath) {
    std::error_code ec;
    if (!fs::is_regular_file(filePath, ec)) return 0;
    std::uintmax_t size = fs::file_size(filePath, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

std::int64_t PFileCtr::GetLastWriteTime(const std::string& path) {
    std::error_code ec;
    fs::file_time_type t = fs::last_write_time(path, ec);
    if (ec) return 0;
    // The epoch of file_clock is left to the implementation, so the time is moved to the system
    // clock before its seconds since 1970 are counted.
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
}

// True when the tree holds nothing but folders, dot files and files ending in one of excludes, at
// any depth. Upper and lower case differ here. A real folder with a dot name is still looked into,
// so ".cache/a.txt" makes the tree non-empty.
bool PFileCtr::IsEmptyFolder(const std::string& path, const std::vector<std::string>* excludes) {
    for (const Entry& e : List(path)) {
        // A linked folder is judged as an entry of its own: following it could loop.
        if (e.isDir && !e.isLink) {
            if (!IsEmptyFolder(Join(path, e.name), excludes)) return false;
            continue;
        }
        bool passes = false;
        if (excludes) {
            if (e.name.empty()) return false;
            for (const std::string& ex : *excludes)
                if (EndsWith(e.name, ex)) passes = true;
        }
        if (!passes && Hidden(e.name)) passes = true;
        if (!passes) return false;
    }
    return true;
}

bool PFileCtr::IsMresOREmptyDir(const std::string& path) {
    std::vector<Entry> entries = List(path);
    // Any subfolder rules the folder out, even an empty or hidden one; a folder with no entries
    // passes both loops and gives true.
    for (const Entry& e : entries)
        if (e.isDir) return false;
    for (const Entry& e : entries) {
        if (Hidden(e.name)) continue;
        if (!EndsWith(e.name, "MRes.txt") && !EndsWith(e.name, "MRes.txt.meta")) return false;
    }
    return true;
}

std::vector<std::string> PFileCtr::GetAllFileNames(const std::string& path,
                                                   const std::vector<std::string>& excludePattern,
                                                   const std::string& searchPattern, SearchDepth option,
                                                   std::vector<std::string>* tmpArr) {
    std::vector<std::string> local;
    // With tmpArr the walk appends to the caller's array, and the returned copy then holds its
    // earlier content too.
    std::vector<std::string>& out = tmpArr ? *tmpArr : local;
    std::optional<NamePattern> pattern;
    if (!searchPattern.empty()) pattern.emplace(searchPattern);
    WalkFiles(filedetail::FullPath(path), excludePattern, pattern ? &*pattern : nullptr, option, out);
    return out;
}

std::optional<std::vector<std::string>> PFileCtr::GetAllFileNamesOld(
    const std::string& path, const std::vector<std::string>& excludePattern, const std::string& searchPattern,
    SearchDepth option) {
    std::error_code ec;
    // No value means the path is not a folder; a folder without matches gives an empty list.
    if (!fs::is_directory(path, ec)) return std::nullopt;
    std::vector<std::string> found;
    Search(path, searchPattern, option == SearchDepth::AllFolders, false, found);
    std::vector<std::string> out;
    for (const std::string& f : found) {
        // Looks at the whole path, the starting folder included, so "/data/.tmp/a.txt" goes even
        // when the search began in "/data/.tmp".
        if (f.find("/.") != std::string::npos) continue;
        if (!excludePattern.empty()) {
            std::string lower = Lower(f);
            // Unlike in WalkFiles, an empty suffix drops everything here, since it ends every
            // path.
            if (std::any_of(excludePattern.begin(), excludePattern.end(),
                            [&](const std::string& ex) { return EndsWith(lower, ex); }))
                continue;
        }
        out.push_back(f);
    }
    return out;
}

std::optional<std::vector<std::string>> PFileCtr::GetAllDirNames(const std::string& path,
                                                                 const std::string& searchPattern,
                                                                 SearchDepth option, bool isSingleName) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return std::nullopt;
    std::vector<std::string> found;
    Search(path, searchPattern, option == SearchDepth::AllFolders, true, found);
    std::vector<std::string> out;
    for (const std::string& d : found) {
        std::string name = NameOf(d);
        // Judges the folder's own name alone: "b" in ".a/b" is still listed.
        if (Hidden(name)) continue;
        out.push_back(isSingleName ? name : d);
    }
    return out;
}

std::vector<std::string> PFileCtr::GetAllDirNamesByLevel(const std::string& path,
                                                         const std::string& searchPattern, SearchDepth option,
                                                         bool isSingleName, int level, const DirTest& func,
                                                         std::vector<std::string>* arr) {
    std::vector<std::string> local;
    std::vector<std::string>& out = arr ? *arr : local;
    DirsByLevel(path, searchPattern, option, isSingleName, level, func, out);
    return out;
}

std::vector<std::string> PFileCtr::GetAllDirPath(const std::string& path, bool isTopOnly, bool showHide,
                                                 std::vector<std::string>* arr) {
    std::vector<std::string> local;
    std::vector<std::string>& out = arr ? *arr : local;
    DirPaths(path, isTopOnly, showHide, out);
    return out;
}

std::vector<std::string> PFileCtr::GetLastDirPath(const std::string& path, std::vector<std::string>* arr) {
    std::vector<std::string> local;
    std::vector<std::string>& out = arr ? *arr : local;
    // The start is passed as no link, so a linked starting folder is looked into.
    LastDirs(path, false, out);
    return out;
}

}  // namespace PModule
