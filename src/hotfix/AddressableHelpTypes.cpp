/*
 * Makes the asset download singleton, its path rewrite enum and the location map helper reachable
 * from scripts by name. Methods are bound directly or through thin lambdas that pass the converted
 * arguments on in the same order, and the names given to Params follow that order too. The two
 * entries built on bare routines take another path: Keys turns their label argument into a list,
 * the member function creates the routine, and Started hands it to the PCoroutineCtr singleton and
 * gives the script an id instead of the routine.
 */
#include "base/Bind.h"
#include "core/PCoroutineCtr.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetBind.h"
#include "hotfix/AddressableHelp.h"

namespace PModule {

namespace {

using C = AddressableHelp;

// A label argument is one key or a list of keys.
std::vector<std::string> Keys(const base::Value& v) {
    // A lone string such as "ui" becomes the one-element list {"ui"}. Any other value goes to the
    // list conversion, so {"ui", "map"} stays two keys.
    if (v.IsString()) return {v.AsString()};
    return base::Conv<std::vector<std::string>>::From(v);
}

// Scripts get the routine already running on the routine controller: its id (0 when it could
// not start).
std::uint32_t Started(engine::Routine r) {
    // The controller is looked up at each call and may be null. In that case the routine is
    // dropped with r and the script gets 0; otherwise it is moved into StartCRT.
    auto ctr = PSltCtr::Slt<PCoroutineCtr>(true);
    return ctr ? ctr->StartCRT(std::move(r)) : 0;
}

}  // namespace

void RegisterAddressableHelpTypes() {
    // The numbers repeat those of the enum in the header by hand, so a changed or added value
    // there must be changed here as well.
    base::RegisterEnum<PathReplaceMethod>("PModule.PathReplaceMethod",
                                          {{"Default", 0}, {"Url", 1}, {"Replace", 2}});
    base::ClassBuilder<ResourceLocationMapExt>("PModule.ResourceLocationMapExt", base::TypeKind::Static)
        .NoFactory()
        .Static("GetAllAssetBundleLocation",
                [](std::shared_ptr<engine::ResourceLocator> map) {
                    // A null map gives an empty list, because the helper takes a reference and the
                    // pointer may not be dereferenced when null.
                    return map ? ResourceLocationMapExt::GetAllAssetBundleLocation(*map)
                               : std::vector<engine::LocationPtr>{};
                })
        .Params({"map"});
    // downloadingNumber has a getter and no setter: scripts see a snapshot of the atomic counter.
    // labelLocationCache is read as a copy, so editing the result leaves the cache as it was.
    base::ClassBuilder<C>("PModule.AddressableHelp", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("bundleHashes", &C::bundleHashes, false)
        .Field("pathOnServer", &C::pathOnServer, false)
        .Field("platformFolder", &C::platformFolder, false)
        .Field("downloadIdCounter", &C::downloadIdCounter, false)
        .Property(
            "labelLocationCache", [](C& c) { return c.labelLocationCache; },
            [](C& c, std::map<std::string, std::vector<engine::LocationPtr>> m) {
                // Replaces the whole cache. A script that wants to change one label must read the
                // map, edit its copy and assign it back.
                c.labelLocationCache = std::move(m);
            })
        .Field("ExistLabel", &C::ExistLabel)
        .Property("downloadingNumber", [](C& c) { return c.downloadingNumber.load(); })
        .Field("pathReplaceMethod", &C::pathReplaceMethod, false)
        .Property("NoNewDownload", &C::NoNewDownload, &C::SetNoNewDownload)
        .Property("ResVersion", &C::ResVersion, &C::SetResVersion)
        .Method("StartAddressableInit", [](C& c, C::BoolCb cb) { c.StartAddressableInit(cb); })
        .Params({"callback"})
        .Method("GetServerSettings",
                [](C& c, std::string url, C::SettingsCb cb) { c.GetServerSettings(url, cb); })
        .Params({"uRL_ResServerSetting", "callback"})
        .Method("SetPathOnServer",
                [](C& c, std::string channel, std::string head) { c.SetPathOnServer(channel, head); })
        .Params({"channel", "urlHead"})
        .Method("StartCatalogUpdate", [](C& c, C::IntCb cb) { c.StartCatalogUpdate(cb); })
        .Params({"callback"})
        .Method("StartCatalogUpdateCheck", [](C& c, C::IntCb cb) { c.StartCatalogUpdateCheck(cb); })
        .Params({"callback"})
        .Method("StartDownloadSizeAsync",
                [](C& c, std::vector<std::string> label, std::string resolution, C::LongCb cb, int tryTime,
                   C::FloatCb file, bool useCache) {
                    c.StartDownloadSizeAsync(label, resolution, cb, tryTime, file, useCache);
                })
        .Params({"label", "resolution", "callback", "tryTime", "DownPercent_file", "useCache"})
        .Method("StartDownloadDependenciesAsync",
                [](C& c, std::vector<std::string> label, std::string resolution, C::FinishCb finish,
                   C::FloatCb file, C::SizeCb size, int tryTime) {
                    c.StartDownloadDependenciesAsync(label, resolution, finish, file, size, tryTime);
                })
        .Params({"label", "resolution", "DownFinish", "DownPercent_file", "DownPercent_size", "tryTime"})
        .Method(
            "GetDownloadSizeAsync",
            [](C& c, base::Value label, std::string id, C::IdSizeCb needDown, C::IdCb noNeedDown,
               C::IdCb error, int tryTime) {
                // Takes the label as a raw value, so one key works as well as a list, unlike
                // StartDownloadSizeAsync, whose label is already a list.
                return Started(c.GetDownloadSizeAsync(Keys(label), id, needDown, noNeedDown, error, tryTime));
            })
        .Params({"label", "id", "needDown", "noNeedDown", "error", "tryTime"})
        .Method(
            "DownloadDependenciesAsync",
            [](C& c, base::Value label, std::string id, C::IdCb success, C::IdCb fail, C::IdPercentCb percent,
               int tryTime) {
                // The result is the id of the running routine, not the download id; the id
                // argument is the caller's own text.
                return Started(c.DownloadDependenciesAsync(Keys(label), id, success, fail, percent, tryTime));
            })
        .Params({"label", "id", "DownSuccess", "DownFail", "DownPercent", "tryTime"})
        .Method("GetBundleHash", &C::GetBundleHash)
        .Params({})
        .Method("FreeOldBuldles", &C::FreeOldBuldles)
        .Params({})
        .Method("GetCurrentDownNumber", &C::GetCurrentDownNumber)
        .Params({})
        .Method("AbortAllWebRequest", &C::AbortAllWebRequest)
        .Params({});
}

}  // namespace PModule
