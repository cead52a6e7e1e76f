// The content update step: a remote catalog version packed from the demo's update sources and
// served by the loopback server, pointed at through the content server path, updated, and the
// "basic" label downloaded for this quality with a progress bar.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Demo.h"
#include "HttpServer.h"
#include "core/PSltCtr.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetPacker.h"
#include "engine/assets/Assets.h"
#include "engine/assets/BundleCache.h"
#include "engine/io/FileUtil.h"
#include "hotfix/AddressableHelp.h"

namespace player::demo {

namespace {

template <class T>
engine::WaitUntil Answered(const std::shared_ptr<std::optional<T>>& v) {
    return engine::WaitUntil([v] { return v->has_value(); });
}

std::string Kb(std::int64_t bytes) {
    return std::to_string((bytes + 512) / 1024) + " KB";
}

}  // namespace

engine::Routine UpdateStep(Context& ctx) {
    namespace fs = std::filesystem;
    using PModule::AddressableHelp;
    std::error_code ec;
    const std::string root = ctx.DataDir() + "/update";
    fs::remove_all(root, ec);

    // The server's side: a new content version, packed as a release pipeline would.
    engine::PackSpec spec;
    std::string error;
    if (!engine::ReadPackSpec(ctx.ContentDir() + "/update-src/pack.json", spec, error) ||
        !engine::Pack(spec, root + "/server", error)) {
        ctx.Fail("cannot pack the update: " + error);
        co_return;
    }
    // The login step's remote catalog, as it stands, is served here too: the content path below
    // sends every remote address to this server, and only this content is new.
    for (const char* name : {"catalog_login.hash", "catalog_login.json"})
        fs::copy_file(ctx.DataDir() + "/login/server/catalog/" + name, root + "/server/catalog/" + name,
                      fs::copy_options::overwrite_existing, ec);
    auto server = std::make_shared<servers::HttpServer>();
    server->ServeFolder("/A", root + "/server");
    if (!server->Start()) {
        ctx.Fail("the update server did not start");
        co_return;
    }
    ctx.Keep(server);

    // The game's side: a shipped catalog that only knows where its remote version lives.
    engine::CatalogData shipped;
    shipped.remoteHash = spec.remoteHash;
    const std::string shippedFile = root + "/game/catalog_remote.json";
    if (!engine::WriteFileAtomic(shippedFile, engine::WriteCatalog(shipped))) {
        ctx.Fail("cannot write " + shippedFile);
        co_return;
    }
    auto& assets = ctx.Engine().Assets();
    assets.SetCacheFolders(root + "/cache/bundles", root + "/cache/catalogs");
    assets.AddCatalogFile(shippedFile);

    auto help = PModule::PSltCtr::Slt<AddressableHelp>();
    auto inited = std::make_shared<std::optional<bool>>();
    help->StartAddressableInit([inited](bool ok) { *inited = ok; });
    co_await Answered(inited);

    // The catalogs name a content host of their own; the server path sends every remote address
    // to this server instead.
    const std::string path = server->BaseUrl() + "/A/";
    if (!help->SetPathOnServer(path, "")) {
        ctx.Fail("the content host was refused");
        co_return;
    }
    ctx.Say("content server path: " + path);

    auto updated = std::make_shared<std::optional<int>>();
    help->StartCatalogUpdate([updated](int r) { *updated = r; });
    co_await Answered(updated);
    ctx.Say("catalog update: " + std::string(**updated == 1   ? "updated"
                                             : **updated == 0 ? "up to date"
                                                              : "failed"));
    if (**updated != 1) {
        ctx.Fail("the catalog was not updated");
        co_return;
    }

    const std::string quality = "hd";
    auto size = std::make_shared<std::optional<std::int64_t>>();
    help->StartDownloadSizeAsync(
        {"basic"}, quality, [size](std::int64_t s) { *size = s; }, 3, nullptr, true);
    co_await Answered(size);
    ctx.Say("label \"basic\" (" + quality + ") needs " + Kb(**size));

    auto finished = std::make_shared<std::optional<bool>>();
    help->StartDownloadDependenciesAsync(
        {"basic"}, quality, [finished](bool ok, int) { *finished = ok; }, nullptr,
        [&ctx, shown = -1.0f](float fraction, std::int64_t done, std::int64_t total, int) mutable {
            if (fraction <= shown) return;
            shown = fraction;
            ctx.Progress("basic " + Kb(done) + " of " + Kb(total), fraction);
        },
        3);
    co_await Answered(finished);
    if (!**finished) {
        ctx.Fail("the label download failed");
        co_return;
    }

    auto welcome = assets.LoadAsset(engine::AssetSystem::TypeOf<engine::TextAsset>(), "welcome_hd.txt");
    co_await welcome;
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(welcome.Result());
    std::string line = text ? text->Text() : "(" + welcome.Error() + ")";
    if (!line.empty() && line.back() == '\n') line.pop_back();
    ctx.Say("from the downloaded bundle: " + line);
    welcome.Release();

    auto other = std::make_shared<std::optional<std::int64_t>>();
    help->StartDownloadSizeAsync(
        {"basic"}, "ld", [other](std::int64_t s) { *other = s; }, 3, nullptr, true);
    co_await Answered(other);
    ctx.Say("still to download for \"ld\": " + Kb(**other) +
            "; cached bundles: " + std::to_string(assets.Cache().Entries(assets.Cache().Folder()).size()));
}

}  // namespace player::demo
