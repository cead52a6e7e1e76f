// The preloading step: a whole label preloaded with a progress bar from its load indicator, a
// node template copied into the scene, and a scene loaded from the catalog.

#include <algorithm>
#include <memory>
#include <string>

#include "Demo.h"
#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "res/manager/PResCtr.h"

namespace player::demo {

namespace {

std::string Count(int cur, int total) {
    return std::to_string(cur) + "/" + std::to_string(total);
}

}  // namespace

engine::Routine DemoPreload(Context& ctx) {
    using PModule::PResCtr;
    auto res = PModule::PSltCtr::Slt<PResCtr>();
    if (!res) {
        ctx.Fail("no resource manager");
        co_return;
    }

    // The indicator counts assets as they arrive, and a sprite sheet brings several for its one
    // entry: the bar counts entries (each section's at most its size) and shows assets apart.
    struct Run {
        bool ended = false;
        int sections = 0;
        int assets = 0;
        int entriesBefore = 0;  // entries of the sections already passed
        int sectionSize = 0;
        int entries = 0;
        std::string section;
    };
    auto run = std::make_shared<Run>();
    PResCtr::IndicatorCb progress = [&ctx, run](PResCtr::IndicatorPtr i) {
        if (i->SecName != run->section) {
            run->entriesBefore += run->sectionSize;
            run->section = i->SecName;
            ++run->sections;
        }
        run->sectionSize = i->NumTotalSection;
        run->assets = i->NumCur;
        run->entries = run->entriesBefore + std::min(i->NumCurSection, i->NumTotalSection);
        const double fraction = i->NumTotal > 0 ? static_cast<double>(run->entries) / i->NumTotal : 0.0;
        ctx.Progress("ui_main " + i->SecName + ", entries " + Count(run->entries, i->NumTotal), fraction);
    };
    res->PreloadRes(
        {"ui_main"}, progress, [run] { run->ended = true; }, std::nullopt, 5);
    engine::WaitUntil preloaded([run] { return run->ended; });
    co_await preloaded;
    ctx.Say("preloaded " + std::to_string(run->entries) + " entries of \"ui_main\" in " +
            std::to_string(run->sections) + " sections, one per type: " + std::to_string(run->assets) +
            " assets, as the sheet \"cards\" holds two sprites");

    auto prompt = std::make_shared<PResCtr::NodePtr>();
    PResCtr::NodeCb place = [prompt](PResCtr::NodePtr node) { *prompt = std::move(node); };
    res->LoadPrefab("Prompt", 1, nullptr, place);
    engine::WaitUntil copied([prompt] { return *prompt != nullptr; });
    co_await copied;
    ctx.Say("LoadPrefab: instance \"" + (*prompt)->GetName() + "\" with " +
            std::to_string((*prompt)->GetChildCount()) + " children");

    auto address = std::make_shared<std::optional<std::string>>();
    auto answered = std::make_shared<bool>(false);
    PResCtr::NameCb loaded = [address, answered](std::optional<std::string> a) {
        *address = std::move(a);
        *answered = true;
    };
    res->LoadScene("Arena", loaded, 1);
    engine::WaitUntil sceneDone([answered] { return *answered; });
    co_await sceneDone;
    if (!*address) {
        ctx.Fail("the catalog scene did not load");
        co_return;
    }
    engine::Scene* scene = ctx.Engine().GetActiveScene();
    ctx.Say("LoadScene callback received \"" + **address + "\"; active scene " + scene->GetName() + " with " +
            std::to_string(scene->RootCount()) + " root");
}

}  // namespace player::demo
