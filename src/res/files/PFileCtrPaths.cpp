#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "engine/object/Engine.h"
#include "res/files/PFileCtr.h"
#include "res/files/SafePath.h"

namespace PModule {

namespace fs = std::filesystem;

namespace {

engine::ApplicationInfo AppFacts() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->Application();
    return {};
}

// Joins trusted parts (the player's folders and the product name).
std::string PlainJoin(const std::string& base, std::string_view part) {
    std::string out = base;
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
    return out;
}

std::vector<std::string> SplitSlash(std::string_view s) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    for (;;) {
        std::size_t j = s.find('/', i);
        if (j == std::string_view::npos) {
            parts.emplace_back(s.substr(i));
            return parts;
        }
        parts.emplace_back(s.substr(i, j - i));
        i = j + 1;
    }
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// ---- folders ----

const std::string& PFileCtr::ProjectBase() {
    if (projectPath_.empty()) {
        std::error_code ec;
        std::string cwd = fs::current_path(ec).string();
        std::replace(cwd.begin(), cwd.end(), '\\', '/');
        projectPath_ = cwd;
    }
    return projectPath_;
}

const std::string& PFileCtr::AssetBase() {
    if (dataPath_.empty()) {
        engine::ApplicationInfo app = AppFacts();
        dataPath_ = !app.contentDir.empty() ? app.contentDir : PlainJoin(ProjectBase(), "Assets");
    }
    return dataPath_;
}

std::string PFileCtr::GetProjectPath(std::string_view filePath) {
    return SafePath::Join(ProjectBase(), filePath);
}

std::string PFileCtr::GetAssetDir(std::string_view filePath) {
    return SafePath::Join(AssetBase(), filePath);
}

std::string PFileCtr::GetPersistentDataPath(std::string_view filePath) {
    if (persistentDataPath_.empty()) {
        engine::ApplicationInfo app = AppFacts();
        persistentDataPath_ = !app.persistentDir.empty() ? PlainJoin(app.persistentDir, app.productName)
                                                         : PlainJoin(ProjectBase(), app.productName);
    }
    return SafePath::Join(persistentDataPath_, filePath);
}

std::string PFileCtr::GetTemporaryCachePath(std::string_view filePath) {
    if (temporaryCachePath_.empty()) {
        engine::ApplicationInfo app = AppFacts();
        temporaryCachePath_ = !app.cacheDir.empty() ? PlainJoin(app.cacheDir, app.productName)
                                                    : PlainJoin(ProjectBase(), "cache_" + app.productName);
    }
    return SafePath::Join(temporaryCachePath_, filePath);
}

std::string PFileCtr::GetStreamingAssetsPath(std::string_view filePath) {
    engine::ApplicationInfo app = AppFacts();
    std::string base = !app.contentDir.empty() ? app.contentDir : PlainJoin(AssetBase(), "StreamingAssets");
    return SafePath::Join(base, filePath);
}

std::string PFileCtr::GetUsrAssetsPath(std::string_view filePath) {
    if (usrAssetsPath_.empty()) usrAssetsPath_ = PlainJoin(AssetBase(), "UsrAssets");
    return SafePath::Join(usrAssetsPath_, filePath);
}

std::string PFileCtr::GetResourcePath(std::string_view filePath) {
    if (resourcePath_.empty()) resourcePath_ = PlainJoin(AssetBase(), "Resources");
    return SafePath::Join(resourcePath_, filePath);
}

// ---- path text ----

std::string PFileCtr::DirSepCharFirst(std::string_view dirPath, bool hasSepChar) {
    if (hasSepChar) {
        if (!dirPath.empty() && dirPath.front() == '/') return std::string(dirPath);
        return "/" + std::string(dirPath);
    }
    if (!dirPath.empty() && dirPath.front() == '/') dirPath.remove_prefix(1);
    return std::string(dirPath);
}

std::string PFileCtr::DirSepCharLast(std::string_view dirPath, bool hasSepChar) {
    if (hasSepChar) {
        if (!dirPath.empty() && dirPath.back() == '/') return std::string(dirPath);
        return std::string(dirPath) + "/";
    }
    if (!dirPath.empty() && dirPath.back() == '/') dirPath.remove_suffix(1);
    return std::string(dirPath);
}

std::string PFileCtr::DirSub(std::string_view toBeSubPath, std::string_view subPath, bool hasSepChar1,
                             bool hasSepChar2) {
    std::string a = DirSepCharLast(DirSepCharFirst(toBeSubPath, false), hasSepChar1);
    std::string b = DirSepCharLast(DirSepCharFirst(subPath, false), hasSepChar2);
    if (a.size() >= b.size() && a.compare(0, b.size(), b) == 0) return a.substr(b.size());
    return a;
}

std::optional<std::string> PFileCtr::getMainlabel(std::string_view filePath) {
    std::string usr = GetUsrAssetsPath();
    std::vector<std::string> parts = SplitSlash(DirSub(filePath, usr, true, true));
    if (parts.size() < 3) return std::nullopt;
    return parts[2];
}

std::optional<std::string> PFileCtr::getSublabel(std::string_view filePath, std::string_view rootPath) {
    std::vector<std::string> parts = SplitSlash(DirSub(filePath, rootPath, true, true));
    if (parts.size() < 3) return std::nullopt;
    return parts[0];
}

std::string PFileCtr::GetFileName(std::string_view filePath, bool containExt) {
    std::size_t slash = filePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
    if (!containExt) {
        std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos) name = name.substr(0, dot);
    }
    return std::string(name);
}

std::optional<std::string> PFileCtr::GetFileExtension(std::string_view filePath) {
    if (filePath.empty()) return std::nullopt;
    std::size_t dot = filePath.rfind('.');
    return Lower(dot == std::string_view::npos ? filePath : filePath.substr(dot + 1));
}

std::string PFileCtr::RemoveExtension(std::string_view filePath) {
    std::size_t slash = filePath.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = filePath.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) return std::string(filePath);
    return std::string(filePath.substr(0, dot));
}

std::optional<std::string> PFileCtr::GetBaseDirName(std::string_view filePath, int level) {
    std::string_view text = filePath;
    for (int k = 0;; ++k) {
        std::size_t slash = text.rfind('/');
        if (k >= level) return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
        if (slash == std::string_view::npos) return std::nullopt;
        text = text.substr(0, slash);
    }
}

std::string PFileCtr::GetDirectoryName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    std::string_view folder = path.substr(0, slash);
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::size_t inner = folder.rfind('/');
    return std::string(inner == std::string_view::npos ? folder : folder.substr(inner + 1));
}

std::string PFileCtr::GetRelativePath(std::string_view absolutePath) {
    const std::string& data = AssetBase();
    // Only a leading match is cut; a match further in would give a garbled path.
    if (absolutePath.size() >= data.size() && absolutePath.compare(0, data.size(), data) == 0)
        return "Assets" + std::string(absolutePath.substr(data.size()));
    return std::string(absolutePath);
}

std::string PFileCtr::ConvertFileSize(std::int64_t bytes, int n) {
    static const char* const kUnits[] = {" Bytes", " KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    if (bytes == 0) return "0 Bytes";
    double ln = std::log(static_cast<double>(bytes));
    int i = std::isnan(ln) ? 0 : static_cast<int>(std::floor(ln / 6.907755278982137));
    i = std::clamp(i, 0, 8);
    double v = static_cast<double>(bytes) / std::pow(1000.0, i);
    // Rounding to n places, halves away from zero; 0 to 15 places are accepted.
    int digits = std::clamp(n, 0, 15);
    if (std::fabs(v) < 1e16) {
        double power10 = std::pow(10.0, digits);
        v *= power10;
        double whole = 0;
        double fraction = std::modf(v, &whole);
        if (std::fabs(fraction) >= 0.5) whole += fraction > 0 ? 1.0 : -1.0;
        v = whole / power10;
    }
    return base::FormatRoundTrip(v) + kUnits[i];
}

}  // namespace PModule
