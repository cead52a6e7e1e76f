/*
 * Describes the download controller and its status enumeration to the type registry, so that they
 * can be found and called by name. Methods that take callbacks or have overloads go through small
 * lambdas that forward to the controller, and the parameter names listed after each method follow
 * its order of arguments.
 */
#include "base/Bind.h"
#include "login/SkipableDownloadCtr.h"

namespace PModule {

// LuaBinding::Install makes class tables from the types registered at that moment, so this has to
// run before it for scripts to see these two.
void RegisterSkipableDownloadTypes() {
    using C = SkipableDownloadCtr;
    // The numbers must equal those in the enumeration's declaration, because the status callback
    // and GetSkipDownStatus hand out plain integers that scripts compare with these names.
    base::RegisterEnum<SkipableDownloadStatus>(
        "PModule.SkipableDownloadStatus",
        {{"Init", 0}, {"Downloading", 1}, {"Finish", 2}, {"Fail", 3}, {"Pause", 4}});
    // As a singleton it cannot be constructed by calling its class from Lua; ClassCall answers
    // with an error that points to PSltCtr.Slt.
    base::ClassBuilder<C>("PModule.SkipableDownloadCtr", base::TypeKind::Singleton)
        .Base<PSlt>()
        .Field("lblArrSkipableUpdate", &C::lblArrSkipableUpdate, false)
        .Field("labelCaseMap", &C::labelCaseMap, false)
        .Field("finishedLabels", &C::finishedLabels, false)
        .Field("lblArrSkipableQuickCheck", &C::lblArrSkipableQuickCheck, false)
        .Field("CurrentLabels", &C::CurrentLabels, false)
        .Field("CurrentDownloadNumber", &C::CurrentDownloadNumber, false)
        .Property("downProgress",
                  [](C& c) {
                      // Builds a new map with text keys on each read, so changing the result does
                      // not touch the controller. The keys sort as text, which puts "10" before
                      // "9".
                      std::map<std::string, std::int64_t> out;
                      for (const auto& [id, bytes] : c.downProgress) out[std::to_string(id)] = bytes;
                      return out;
                  })
        .Field("totalDownSize", &C::totalDownSize, false)
        .Field("TotalHasDownSizeAll_begin", &C::TotalHasDownSizeAll_begin, false)
        .Field("TotalHasDownSizeAll", &C::TotalHasDownSizeAll, false)
        .Field("skipableDownloadStatus", &C::skipableDownloadStatus, false)
        .Field("pauseFlag", &C::pauseFlag, false)
        .Field("LeaveUpdate", &C::LeaveUpdate)
        .Field("initMResFinish", &C::initMResFinish, false)
        .Field("retryLeft", &C::retryLeft, false)
        .Field("maxConcurrent", &C::maxConcurrent, false)
        .Method(
            "SkipableLabelInit",
            [](C& c, std::optional<std::string> skippable, base::ObjectPtr loginLayer, std::string basic) {
                // The controller keeps only a weak reference to the panel, so this call does not
                // prolong the panel's life.
                c.SkipableLabelInit(std::move(skippable), std::move(loginLayer), std::move(basic));
            })
        .Params({"SysSkipableUpdateLabel", "LoginLayerInner", "SysBasicUpdateLabel"})
        .Method("StartDownloadSizeAsync",
                [](C& c, C::LongCb cb, int tryTime, C::FloatCb percent) {
                    c.StartDownloadSizeAsync(std::move(cb), tryTime, std::move(percent));
                })
        .Params({"callback", "tryTime", "DownPercent_file"})
        .Method("DownloadFinish", &C::DownloadFinish)
        .Params({})
        .Method("SetMresReady", [](C& c, C::VoidCb cb,
                                   C::FloatCb percent) { c.SetMresReady(std::move(cb), std::move(percent)); })
        .Params({"callback", "callbackPercent"})
        .Method("DownloadPause", &C::DownloadPause)
        .Params({"pause"})
        .Method("IsLabelReady",
                [](C& c, std::vector<std::string> labels, bool up) { return c.IsLabelReady(labels, up); })
        .Params({"labels", "upgradePriority"})
        .Method("IsLabelReady", [](C& c, std::string label, bool up) { return c.IsLabelReady(label, up); })
        .Params({"label", "upgradePriority"})
        .Method("GetSkipDownStatus", [](C& c, C::StatusCb cb) { return c.GetSkipDownStatus(std::move(cb)); })
        .Params({"callback"})
        .Method("SetSkipdownStatusCallback",
                [](C& c, C::StatusCb cb) { c.SetSkipdownStatusCallback(std::move(cb)); })
        .Params({"callback"})
        .Method("ClearSkipdownStatusCallback", &C::ClearSkipdownStatusCallback)
        .Params({})
        .Method("getsDownSkipMethod", &C::getsDownSkipMethod)
        .Params({});
}

}  // namespace PModule
