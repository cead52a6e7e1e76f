/*
 * Fills the built-in message box and wires its buttons. The two forms of SetPnlData read either a
 * map of texts or a data record into the same Fields, and Apply then writes these to the nodes and
 * calls BindButton for each button. An empty text or an unset number leaves what the template
 * already has. The box can therefore be filled with only the parts that should differ.
 */
#include "scene/ui/Bp_tipsgl1_inner.h"

#include "base/Text.h"
#include "core/EngineExt.h"
#include "core/PSltCtr.h"
#include "core/PUtil.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Text.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/UnderLineText2.h"

namespace PModule {

namespace {

// A missing key and an empty value look the same to the caller; both mean "not given".
std::string Key(const Bp_tipsgl1_inner::StrMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

}  // namespace

// All values arrive as text, so the numbers are parsed here, and one that does not parse counts as
// not given.
void Bp_tipsgl1_inner::SetPnlData(const StrMap& data, NumberCb callback, NumberCb underlineCb) {
    Fields f;
    f.title = Key(data, "title");
    f.content = Key(data, "content");
    f.button1 = Key(data, "button1");
    f.button2 = Key(data, "button2");
    f.colorUnderline = Key(data, "colorUnderline");
    // Only the exact text "1" shows the close button; "true" or a missing key hides it.
    f.showClose = Key(data, "showCloseBtn") == "1";
    double spacing = 0;
    // "1.5" sets the spacing to 1.5 and "abc" leaves it unset. "0" does set it to 0, unlike the
    // record form, where 0 means not given.
    if (const std::string s = Key(data, "spacing"); !s.empty() && base::TryParseDouble(s, spacing))
        f.spacing = static_cast<float>(spacing);
    std::int32_t size = 0;
    if (const std::string s = Key(data, "contentSize"); !s.empty() && base::TryParseInt32(s, size))
        f.contentSize = size;
    // callback is moved because this is its last use; underlineCb is copied because it is needed
    // again below.
    Apply(f, std::move(callback), underlineCb);
    // A template that carries the effect already gets the callback without any content.
    if (underlineCb)
        if (auto u = EngineExt::GetCpnt<UnderLineText2>(GetNode(), "Text_Content"))
            u->BindBtnCallback(underlineCb);
}

// A null record changes nothing, not even the button bindings.
void Bp_tipsgl1_inner::SetPnlData(const std::shared_ptr<BpTipInnerData>& data) {
    if (!data) return;
    Fields f;
    f.title = data->title;
    f.content = data->content;
    f.button1 = data->btn1Str;
    f.button2 = data->btn2Str;
    f.colorUnderline = data->colorUnderline;
    f.showClose = data->showCloseBtn;
    // The record has no separate mark for "not given", so zero, its default, and negative numbers
    // stand for it.
    if (data->spacing > 0) f.spacing = data->spacing;
    if (data->contentSize > 0) f.contentSize = data->contentSize;
    Apply(f, data->cb, data->cbUnderline);
}

// Does nothing unless the box's node is live.
void Bp_tipsgl1_inner::Apply(const Fields& f, NumberCb callback, NumberCb underlineCb) {
    engine::Node* root = GetNode();
    if (!root || !root->IsLive()) return;
    if (!f.title.empty()) PUICtr::ChangeText(root, "Text_Title", f.title);
    // Without new content the pointer stays null, which also skips the underline, the spacing and
    // the font size below.
    engine::Text* content = f.content.empty() ? nullptr : PUICtr::GetText(root, "Text_Content");
    if (content) {
        // The underline effect is set up when someone wants to hear of clicks or when the text
        // itself carries a "<u>" tag.
        if (underlineCb || f.content.find("<u>") != std::string::npos) {
            // Reuses the effect a template may already carry, so that filling the box again does
            // not add a second one.
            auto u = content->GetComponent<UnderLineText2>();
            if (!u) u = content->GetNode()->AddComponent<UnderLineText2>();
            if (u) {
                u->useUnderline = true;
                u->useCustomLineIndexArray = true;
                u->useTag_u = true;
                // Only a callback turns on the clickable areas; a "<u>" tag alone gives a line
                // without them.
                if (underlineCb) {
                    u->BindBtnCallback(underlineCb);
                    u->useRectBtns = true;
                }
                if (!f.colorUnderline.empty())
                    u->lineColor = engine::Rgba8(PUtil::DecodeColor(f.colorUnderline));
            }
        }
        if (f.spacing) content->SetLineSpacing(*f.spacing);
        if (f.contentSize) content->SetFontSize(*f.contentSize);
        content->SetText(f.content);
    }
    // Buttons are bound even when their label is empty, because an empty label only means that the
    // template's own label stays.
    BindButton("Button_1", 1, f.button1, callback);
    BindButton("Button_2", 2, f.button2, callback);
    BindButton("Button_0", 0, {}, callback);
    // The close button is bound in either case and then shown or hidden, so its visibility follows
    // the latest data.
    if (engine::Node* close = EngineExt::GetNodeFromChild(root, "Button_0")) close->SetActive(f.showClose);
}

// A button the template lacks is skipped, which lets one-button and two-button boxes share this
// code.
void Bp_tipsgl1_inner::BindButton(const char* name, int number, const std::string& label,
                                  const NumberCb& callback) {
    engine::Node* root = GetNode();
    engine::Node* button = EngineExt::GetNodeFromChild(root, name);
    if (!button) return;
    // The closure holds a reference to the root node and a copy of the callback, so it does not
    // depend on this call's arguments staying alive.
    auto self = engine::Ref<engine::Node>::FromRaw(root);
    PUICtr::BindBtn(button, [self, number, callback](engine::Ref<engine::Node>) {
        // The box goes first, so that a callback may open the next one.
        if (auto pnl = PSltCtr::Slt<PPnlCtr>(false)) pnl->PanelOffByGameObject(self.Raw(), true, 0);
        // An empty callback is allowed; the button then just closes the box.
        if (callback) callback(number);
    });
    if (!label.empty()) PUICtr::ChangeText(button, "Text", label);
}

void Bp_tipsgl1_inner::RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using D = BpTipInnerData;
    // The data record is registered before the box, whose second SetPnlData takes it.
    base::ClassBuilder<D>("PModule.BpTipInnerData", base::TypeKind::Record)
        .Base<base::Object>()
        .Field("title", &D::title)
        .Field("content", &D::content)
        .Field("spacing", &D::spacing)
        .Field("contentSize", &D::contentSize)
        .Field("btn1Str", &D::btn1Str)
        .Field("btn2Str", &D::btn2Str)
        .Field("res", &D::res)
        .Field("showCloseBtn", &D::showCloseBtn)
        .Field("cb", &D::cb)
        .Field("cbUnderline", &D::cbUnderline)
        .Field("colorUnderline", &D::colorUnderline)
        .Field("layerId", &D::layerId);
    using B = Bp_tipsgl1_inner;
    // Both forms share one name: the map form takes a callback and an optional underlineCb, the
    // other a single record.
    engine::ComponentClass<B>("PModule.Bp_tipsgl1_inner")
        .Base<engine::Component>()
        .Method("SetPnlData",
                [](B& b, std::map<std::string, std::string> data, NumberCb callback, NumberCb underlineCb) {
                    b.SetPnlData(data, std::move(callback), std::move(underlineCb));
                },
                {base::Value()})
        .Params({"data", "callback", "underlineCb"})
        .Method("SetPnlData", [](B& b, std::shared_ptr<D> data) { b.SetPnlData(data); })
        .Params({"data"});
}

}  // namespace PModule
