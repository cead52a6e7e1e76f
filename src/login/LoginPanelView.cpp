/*
 * Drives what the login panel shows: bar, percent label, tip line, version labels and tip boxes,
 * plus the start of the native services. Init looks the child nodes up once and the other methods
 * write through the stored refs, so it has to run first; a node that was not found turns its
 * writes into no-ops. Progress comes in through two overloads: the short one writes the bar
 * directly, the long one keeps the shown position in oneWayPercent and hands it to the short one.
 * FakeProgress moves the bar only while oneWayPercent is still zero.
 */
#include "login/LoginPanelView.h"

#include <cfenv>
#include <cmath>

#include "base/Text.h"
#include "core/EngineExt.h"
#include "core/PDebug.h"
#include "core/PNodeUpdateBdl.h"
#include "core/PSltCtr.h"
#include "engine/object/Node.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "native/NativeAdSys.h"
#include "native/NativeAppsflyerCtr.h"
#include "native/NativeCSAihelp.h"
#include "native/NativeCommonFunc.h"
#include "native/NativeFirebase.h"
#include "native/NativePrivayCtr.h"
#include "net/http/PWebCtr.h"
#include "res/files/PFileCtr.h"
#include "res/manager/PResCtr.h"
#include "scene/ui/Bp_tipsgl1_inner.h"
#include "scene/ui/PMLangCtr.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace PModule {

namespace {

// Whole percents of a fraction. A float fraction sits a hair off its decimal value (0.6f is
// 0.6000000238), which must not turn 60 % into 61 %: differences below a thousandth of a
// percent do not count.
constexpr double kPercentNoise = 1e-3;

std::string Percent(float v) {
    return std::to_string(static_cast<long long>(std::ceil(static_cast<double>(v) * 100.0 - kPercentNoise))) +
           "%";
}

// Rounds down, so 0.999 shows "99%". The noise is added here instead: 0.29f times 100 is a hair
// below 29 and would otherwise show 28.
std::string PercentDown(float v) {
    return std::to_string(
               static_cast<long long>(std::floor(static_cast<double>(v) * 100.0 + kPercentNoise))) +
           "%";
}

// Gives null when the record is missing or is not a PnlData; ShowTip then opens nothing.
std::shared_ptr<PnlData> InnerRecord(const std::string& name) {
    auto res = PSltCtr::Slt<PResCtr>(true);
    return res ? std::dynamic_pointer_cast<PnlData>(res->GetPnlDataInner(name)) : nullptr;
}

}  // namespace

std::string Script_Login_Special::Text(const std::string& key) {
    auto lang = PSltCtr::Slt<PMLangCtr>(true);
    return lang ? lang->GetText(kTextList, key, 3) : std::string();
}

std::string Script_Login_Special::TwoDecimals(double v) {
    // NaN and infinities skip the rounding and are formatted as they are.
    if (!std::isfinite(v)) return base::FormatRoundTrip(v);
    // nearbyint follows the thread's current rounding mode, so nearest-even is set for this one
    // call and the caller's mode is put back. 0.125 becomes 12.5, then 12, then 0.12; 0.375
    // becomes 37.5, then 38, then 0.38.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v * 100.0) / 100.0;
    std::fesetround(mode);
    // A small negative such as -0.001 rounds to -0.0; the test replaces it with plain zero so no
    // minus sign can show.
    return base::FormatRoundTrip(r == 0 ? 0.0 : r);
}

void Script_Login_Special::Init() {
    InitClientVer();
    engine::Node* root = GetNode();
    if (auto t = EngineExt::GetNodeFromChild<engine::RichText>(root, "Text_TipMsg")) tipText = t;
    if (auto t = EngineExt::GetNodeFromChild<engine::RichText>(root, "Text_BarPro")) {
        barPercentText = t;
        t->SetText("0%");
    }
    if (engine::Node* n = EngineExt::GetNodeFromChild(root, "Node_Anim"))
        animNode = engine::Ref<engine::Node>::FromRaw(n);
    if (auto bar = EngineExt::GetNodeFromChild<SlicedFilledImage>(root, "Image_Bar")) {
        barImage = bar;
        bar->SetFillAmount(0);
        // The width is measured once, here. ProgressUpdate multiplies it by the fraction to place
        // animNode, so a later resize of the bar does not reach the animation.
        if (auto rect = bar->GetNode()->GetComponent<engine::RectTransform>())
            barWidth = rect->GetRect().width;
    }
    sizePrefix = Text("Content_3_1");
}

void Script_Login_Special::InitClientVer() {
    auto native = PSltCtr::Slt<NativeCommonFunc>(true);
    if (!native) return;
    const std::string version = native->GetClientVersion().value_or("");
    // Without a version the label keeps the text it already has. Version "1.2" with build 34 shows
    // as the prefix followed by "1.2.34".
    if (version.empty()) return;
    PUICtr::ChangeTextTmp(GetNode(), "Text_ClientVer",
                          Text("Content_3_2") + version + "." + std::to_string(native->GetClientBuild()));
}

void Script_Login_Special::InitResVer(const std::string& ver) {
    // The value is stored even when empty, but an empty one leaves the label as it was.
    resVersion = ver;
    if (!ver.empty()) PUICtr::ChangeTextTmp(GetNode(), "Text_ResVer", Text("Content_3_3") + ver);
}

void Script_Login_Special::ShowText(const std::string& text) {
    if (auto* t = tipText.Get()) t->SetText(text);
}

// Writes the fraction as given, neither reading nor changing oneWayPercent, so a smaller value
// does move the bar back. With a width of 600 and v = 0.5 the animation node sits at x = 300.
void Script_Login_Special::ProgressUpdate(float v, const std::string& prefix) {
    if (auto* t = barPercentText.Get()) t->SetText(prefix + Percent(v));
    if (auto* bar = barImage.Get()) bar->SetFillAmount(v);
    if (engine::Node* n = animNode.Get())
        if (auto rect = n->GetComponent<engine::RectTransform>()) {
            engine::Vector2 at = rect->GetAnchoredPosition();
            at.x = barWidth * v;
            rect->SetAnchoredPosition(at);
        }
}

void Script_Login_Special::ProgressUpdate(float percent, std::int64_t donwload, std::int64_t total,
                                          bool realPercent) {
    // Without a total there is nothing to scale. The bar takes the raw fraction, the label is
    // rewritten rounded down, and oneWayPercent stays untouched, which is how the fake progress
    // avoids counting as real progress.
    if (total == 0) {
        ProgressUpdate(percent, "");
        if (auto* t = barPercentText.Get()) t->SetText(PercentDown(percent));
        return;
    }
    float a;
    if (realPercent) {
        // A measured share replaces the position outright, even when it is smaller than the last
        // one.
        oneWayPercent = percent;
        a = percent;
    } else if (percent == 1.0f && donwload == 0) {
        // A fraction of 1 with zero bytes means finished, and is the one unmeasured case that
        // fills the bar up to maxPercent.
        a = maxPercent;
    } else {
        // A new phase starts where the bar stands.
        if (percent == 0.0f && fakeProgressCap < oneWayPercent) fakeProgressCap = oneWayPercent;
        // Maps the phase onto the stretch above the cap. With cap 0.05 and maximum 1, half a
        // download shows 0.525; had the bar stood at 0.4 when the phase began, the cap would be
        // 0.4 and half would show 0.7. The limit of 0.99 keeps the bar short of full until the
        // finished call comes.
        a = fakeProgressCap + (maxPercent - fakeProgressCap) * percent;
        if (a > 0.99f) a = 0.99f;
    }
    if (!realPercent && a > oneWayPercent) oneWayPercent = a;
    PDebug::Log(base::Format(
        "LoginLayerInner ProgressUpdate:percentReal:{0},percent:{1},donwload:{2}, "
        "total:{3},oneWayPercent:{4}",
        base::FormatFloat(percent), base::FormatFloat(a), donwload, total, base::FormatFloat(oneWayPercent)));
    ProgressUpdate(oneWayPercent, "");
    // The byte count only decides whether the line is shown. With oneWayPercent 0.525 and a total
    // of 50000000 bytes the numbers are 26.25 and 50.
    if (donwload > 0) {
        // The first number is the shown share of the total, so it never runs ahead of the bar.
        const float shownMb = oneWayPercent * static_cast<float>(total) / 1000.0f / 1000.0f;
        const double totalMb = static_cast<double>(total) / 1000.0 / 1000.0;
        ShowText(base::Format("{0} {1}MB/{2}MB", sizePrefix, TwoDecimals(shownMb), TwoDecimals(totalMb)));
    }
}

void Script_Login_Special::FakeProgress(bool stop) {
    engine::Node* node = GetNode();
    auto update = node ? node->GetComponent<PNodeUpdateBdl>() : nullptr;
    if (!update) return;
    // Stopping twice is harmless because the id is zeroed. Only one id is kept, so a running
    // series has to be stopped before another is started.
    if (stop) {
        if (fakeProgressId != 0) update->UnscheduleUpdate(fakeProgressId, 1, true);
        fakeProgressId = 0;
        return;
    }
    auto self = engine::Ref<Script_Login_Special>(SharedAs<Script_Login_Special>());
    // The count is shared between ticks through the pointer. Each tick adds a part of what is left
    // to 1, so with the default cap of 0.05 the series lasts about ten seconds.
    auto p = std::make_shared<float>(0.0f);
    fakeProgressId = update->ScheduleUpdate(
        [self, p](float dt, std::uint32_t) {
            Script_Login_Special* s = self.Get();
            if (!s) return;
            *p += (1.0f - *p) * dt / 200.0f;
            // Runs until the cap is reached or real progress has raised oneWayPercent. The call
            // passes a total of 0, so it cannot raise oneWayPercent and end its own series.
            if (*p < s->fakeProgressCap && !(s->oneWayPercent > 0)) {
                s->ProgressUpdate(*p, 0, 0, false);
                return;
            }
            PDebug::Log("FakeProgress UnscheduleUpdate");
            s->FakeProgress(true);
        },
        1);
}

void Script_Login_Special::ShowTip(const std::string& title, const std::string& content,
                                   const std::string& button, NumberCb callback, bool showCloseBtn) {
    auto pnl = PSltCtr::Slt<PPnlCtr>(true);
    auto record = InnerRecord("Bp_tipsgl1_inner");
    // When the panel cannot be shown the callback is dropped without being called, so a flow
    // waiting on it goes no further.
    if (!pnl || !record) return;
    auto node = pnl->PanelOn(record);
    auto box = node ? node->GetComponent<Bp_tipsgl1_inner>() : nullptr;
    if (!box) return;
    box->SetPnlData({{"title", title},
                     {"content", content},
                     {"button1", button},
                     {"showCloseBtn", showCloseBtn ? "1" : "2"}},
                    std::move(callback), nullptr);
}

void Script_Login_Special::WifiCheck(std::int64_t downloadSize, NumberCb callback) {
    // Exactly 10000000 bytes still starts without asking. The callback then runs at once, inside
    // this call, with the same 1 that stands for the continue button.
    if (downloadSize <= kWifiAskAbove || PWebCtr::IsWifi()) {
        if (callback) callback(1);
        return;
    }
    auto lang = PSltCtr::Slt<PMLangCtr>(true);
    auto data = std::make_shared<BpTipInnerData>();
    data->title = Text("Title_1");
    data->content =
        lang ? lang->GetTextInner(kTextList, "Content_2_1", {PFileCtr::ConvertFileSize(downloadSize, 2)})
             : std::string();
    data->btn1Str = Text("Btn_Continue");
    data->showCloseBtn = true;
    data->colorUnderline = "#279ECF";
    data->cb = std::move(callback);
    PUICtr::Tipbox(data, 1);
}

void Script_Login_Special::SdkInit(int /*agree*/, int ageRange) {
    // Called only after consent, so the answer itself is not looked at again. A service the phone
    // lacks is logged and the others still start.
    auto guarded = [](const char* what, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            PDebug::LogWarning(std::string("SdkInit ") + what + " failed:" + e.what());
        }
    };
    guarded("privacy", [ageRange] {
        // An ageRange of 0 is reported as a child. Script_LoginLayerInner::Start also falls back
        // to 0 when the stored age cannot be read.
        if (auto privacy = PSltCtr::Slt<NativePrivayCtr>(true))
            privacy->PrivacyPolicySet("agree", ageRange != 0 ? "notChild" : "isChild");
    });
    guarded("customer service", [] {
        if (auto cs = PSltCtr::Slt<NativeCSAihelp>(true)) cs->AihelpSet();
    });
    guarded("analytics", [] {
        if (auto firebase = PSltCtr::Slt<NativeFirebase>(true)) firebase->FirebaseAnalyticsSet();
    });
    guarded("advertising", [] {
        if (auto ads = PSltCtr::Slt<NativeAdSys>(true)) ads->AdvertisementSet();
    });
    guarded("attribution", [] {
        if (auto flyer = PSltCtr::Slt<NativeAppsflyerCtr>(true)) flyer->AppsflyerSet();
    });
}

}  // namespace PModule
