/*
 * Exposes static helpers of PUICtr to scripts as PModule.PUICtr: five groups defined here and the
 * text tools, all added to one builder by RegisterUiHelperTypes. Each entry of the five groups is
 * a lambda that takes types the binding can convert, such as object references and optionals, and
 * hands on what the helper expects, often a raw pointer. The braces after a lambda hold defaults
 * for its last parameters, and Params gives the script-side names in lambda order. A helper with
 * overloads is registered once per overload under the same name.
 */
#include "scene/ui/UiHelperTypes.h"

#include "base/Bind.h"
#include "engine/object/TypeBinding.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputActions.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "scene/node/PNodeBdl.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/PButton.h"
#include "scene/ui/widgets/PSlider.h"
#include "scene/ui/widgets/SlicedFilledImage.h"

namespace PModule {

namespace {

using U = PUICtr;
using NodeRef = engine::Ref<engine::Node>;
using CamRef = engine::Ref<engine::Camera>;
using RectRef = engine::Ref<engine::RectTransform>;
using engine::Vector2;
using engine::Vector3;
using Opt = std::optional<std::string>;

// Entries are chained, and each Params call names the parameters of the Static call just before
// it, so the two have to stay together when entries are moved or added.
void RegisterLookups(base::ClassBuilder<U>& b) {
    // A default-constructed Value serves as the null in the default lists. Defaults fill
    // parameters from the end: GetInputAction has three parameters and the list {1, null}, so
    // fileName is required, resType falls back to 1 and suffix to null.
    const base::Value null;
    b.Static("GetImageSF", [](NodeRef root, std::string name) { return U::GetImageSF(root.Get(), name); },
             {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetCameraByName", [](std::string name) { return U::GetCameraByName(name); })
        .Params({"camName"})
        .Static("GetInputAction",
                [](std::string fileName, int resType, Opt suffix) {
                    // The suffix stays an optional all the way to the helper, so a suffix that was
                    // left out remains distinct from one given as an empty string.
                    return U::GetInputAction(fileName, resType, suffix);
                },
                {1, null})
        .Params({"fileName", "resType", "suffix"})
        .Static("GetStrLength", [](std::string s) { return U::GetStrLength(s); })
        .Params({"s"})
        .Static("ChangeSibling", [](NodeRef tr, int order) { U::ChangeSibling(tr.Get(), order); })
        .Params({"tr", "order"})
        .Static("GetSublingGlobal",
                [](NodeRef tr, int maxNum) { return U::GetSublingGlobal(tr.Get(), maxNum); }, {2})
        .Params({"tr", "maxNum"})
        .Static("CompareSublingGlobal",
                [](NodeRef a, NodeRef b, int maxNum) {
                    // Both this entry and GetSublingGlobal default maxNum to 2, so a script that
                    // leaves it out in both places works with the same number. A change to one
                    // default should be made to the other as well.
                    return U::CompareSublingGlobal(a.Get(), b.Get(), maxNum);
                },
                {2})
        .Params({"tr1", "tr2", "maxNum"})
        .Static("SetSizeGameObject", [](NodeRef obj, Vector2 size) { U::SetSizeGameObject(obj.Get(), size); })
        .Params({"obj", "size"})
        .Static(
            "ResizeImage",
            [](NodeRef root, std::string name, float w, float h) { U::ResizeImage(root.Get(), name, w, h); },
            {0, 0})
        .Params({"rootNode", "nodeName", "w", "h"})
        .Static("ResizeImageSF",
                [](NodeRef root, std::string name, float w, float h) {
                    // Leaving out w and h passes 0 for both, as in ResizeImage above; the lambda
                    // does not treat 0 specially and leaves its meaning to the helper.
                    U::ResizeImageSF(root.Get(), name, w, h);
                },
                {0, 0})
        .Params({"rootNode", "nodeName", "w", "h"})
        .Static("ZoomCameraByName", [](engine::Ref<PNodeBdl> bdl, std::string cam, float t,
                                       float to) { U::ZoomCameraByName(bdl.Get(), cam, t, to); })
        .Params({"bdl", "camName", "t", "to"})
        .Static("ZoomCameraByName", [](NodeRef tr, std::string name, std::string cam, float t,
                                       float to) { U::ZoomCameraByName(tr.Get(), name, cam, t, to); })
        .Params({"tr", "nodeName", "camName", "t", "to"});
}

// The helpers differ in argument order, which the bindings keep: SetPosScreen takes the position
// before the object, while SetPosViewport takes the object first. That is why SetPosScreen can
// default both obj and worldCamera, and SetPosViewport only its camera.
void RegisterConversions(base::ClassBuilder<U>& b) {
    const base::Value null;
    b.Static("World2Screen", [](Vector3 p, CamRef cam) { return U::World2Screen(p, cam.Get()); }, {null})
        .Params({"worldPoint", "worldCam"})
        .Static("SetPosScreen",
                [](Vector3 p, NodeRef obj, CamRef cam) { return U::SetPosScreen(p, obj.Get(), cam.Get()); },
                {null, null})
        .Params({"screenPos", "obj", "worldCamera"})
        .Static("SetPosViewport",
                [](NodeRef obj, Vector3 p, CamRef cam) { return U::SetPosViewport(obj.Get(), p, cam.Get()); },
                {null})
        .Params({"obj", "viewPortPos", "worldCamera"})
        .Static("Screen2Canvas",
                [](NodeRef obj, Vector2 p, bool set, CamRef cam) {
                    // The third argument tells the two Screen2Canvas forms apart: a bool here, a
                    // Vector2 offset in the next entry. With only obj and screenPos given,
                    // setPosition is false and the camera is null.
                    return U::Screen2Canvas(obj.Get(), p, set, cam.Get());
                },
                {false, null})
        .Params({"obj", "screenPos", "setPosition", "uICamera"})
        .Static("Screen2Canvas",
                [](NodeRef obj, Vector2 p, Vector2 dt, bool set, CamRef cam) {
                    // The offset sits between the position and the flag and has no default, so a
                    // script that wants the flag or the camera in this form has to give posDt
                    // first.
                    return U::Screen2Canvas(obj.Get(), p, dt, set, cam.Get());
                },
                {false, null})
        .Params({"obj", "screenPos", "posDt", "setPosition", "uICamera"})
        .Static("World2Canvas",
                [](NodeRef obj, Vector3 p, bool set, CamRef wc, CamRef uc) {
                    // The two cameras have the same type, so swapping them would still compile;
                    // the order is the world camera first and the UI camera second, here and in
                    // the other World2Canvas and World2CanvasSelf entries.
                    return U::World2Canvas(obj.Get(), p, set, wc.Get(), uc.Get());
                },
                {false, null, null})
        .Params({"obj", "worldPoint", "setPosition", "worldCam", "uICam"})
        .Static("World2Canvas",
                [](NodeRef obj, Vector3 p, Vector2 dt, bool set, CamRef wc, CamRef uc) {
                    // Both defaults for the cameras are null and independent of each other, so a
                    // script can give the world camera and leave the UI camera out, but not the
                    // reverse by position alone.
                    return U::World2Canvas(obj.Get(), p, dt, set, wc.Get(), uc.Get());
                },
                {false, null, null})
        .Params({"obj", "worldPoint", "posDt", "setPosition", "worldCam", "uICam"})
        .Static("Screen2World",
                [](NodeRef obj, Vector2 p, CamRef cam) { return U::Screen2World(obj.Get(), p, cam.Get()); },
                {null})
        .Params({"obj", "screenPos", "worldCam"})
        .Static(
            "Screen2CanvasSelf",
            [](NodeRef obj, Vector2 p, CamRef cam) { return U::Screen2CanvasSelf(obj.Get(), p, cam.Get()); },
            {null})
        .Params({"obj", "screenPos", "uICamera"})
        .Static("Screen2CanvasSelf",
                [](NodeRef obj, Vector2 p, Vector2 dt, CamRef cam) {
                    // The Self forms take no setPosition flag, so the argument after the offset is
                    // already the camera. Adding a flag here would shift the camera for scripts
                    // that pass it by position.
                    return U::Screen2CanvasSelf(obj.Get(), p, dt, cam.Get());
                },
                {null})
        .Params({"obj", "screenPos", "posDt", "uICamera"})
        .Static("World2CanvasSelf",
                [](NodeRef obj, Vector3 p, CamRef wc, CamRef uc) {
                    // Without an offset the fourth argument at most is the UI camera; the next
                    // entry inserts posDt as the third argument and moves both cameras one place
                    // back.
                    return U::World2CanvasSelf(obj.Get(), p, wc.Get(), uc.Get());
                },
                {null, null})
        .Params({"obj", "worldPoint", "worldCam", "uICam"})
        .Static("World2CanvasSelf",
                [](NodeRef obj, Vector3 p, Vector2 dt, CamRef wc, CamRef uc) {
                    return U::World2CanvasSelf(obj.Get(), p, dt, wc.Get(), uc.Get());
                },
                {null, null})
        .Params({"obj", "worldPoint", "posDt", "worldCam", "uICam"})
        .Static(
            "Screen2WorldSelf",
            [](NodeRef obj, Vector2 p, CamRef cam) { return U::Screen2WorldSelf(obj.Get(), p, cam.Get()); },
            {null})
        .Params({"obj", "screenPos", "uICamera"})
        .Static("World2Local", [](NodeRef obj, Vector3 p) { return U::World2Local(obj.Get(), p); })
        .Params({"obj", "worldPoint"})
        .Static("World2LocalSelf", [](NodeRef obj, Vector3 p) { return U::World2LocalSelf(obj.Get(), p); })
        .Params({"obj", "worldPoint"})
        .Static("LocalToWorldPos", [](NodeRef t, Vector3 p) { return U::LocalToWorldPos(t.Get(), p); })
        .Params({"t", "v3"})
        .Static("SetCanvasPos", [](NodeRef obj, Vector2 p) { U::SetCanvasPos(obj.Get(), p); })
        .Params({"obj", "canvasPos"})
        .Static("LocalPos2AnchoredPos",
                [](RectRef rect, Vector2 p, RectRef parent) {
                    // The parent is optional and comes after the position, although it is a
                    // rectangle like the first argument. When it is left out the helper is called
                    // with an empty parent, and this lambda does not look one up from rect.
                    return U::LocalPos2AnchoredPos(rect.Get(), p, parent.Get());
                },
                {null})
        .Params({"rect", "localPosition2D", "parentRect"})
        .Static("GetPivotPos", [](RectRef t, Vector2 p) { return U::GetPivotPos(t.Get(), p); })
        .Params({"t", "pivot"})
        .Static("GetPivotPosSelf", [](RectRef t, Vector2 p) { return U::GetPivotPosSelf(t.Get(), p); })
        .Params({"t", "pivot"})
        .Static("GetCorners", [](RectRef t) { return U::GetCorners(t.Get()); })
        .Params({"rectTransform"})
        .Static("ScreenPosInRect", [](Vector2 p, RectRef rect,
                                      CamRef cam) { return U::ScreenPosInRect(p, rect.Get(), cam.Get()); })
        .Params({"screenPos", "rect", "camera"});
}

// Loading helpers in this group share a pattern: a file name, a resType that defaults to 1, an
// optional suffix, then a completion callback and a progress callback that may both be null.
// Keeping that order in new entries lets scripts carry their arguments over from one helper to
// another.
void RegisterImagesAndCreators(base::ClassBuilder<U>& b) {
    const base::Value null;
    using SrRef = engine::Ref<engine::SpriteRenderer>;
    using ImgRef = engine::Ref<engine::Image>;
    b.Static("ChangeImageSF",
             [](NodeRef t, std::string name, std::string file, int resType, Opt suffix, bool resize,
                U::ImageSFCb cb, U::PercentCb pc) {
                 // The defaults start at resType, giving 1, no suffix, resize on and no callbacks,
                 // so a call with just t, nodeName and fileName is complete. Since resize sits
                 // before the callbacks, a script that passes cb by position has to pass resize
                 // too.
                 return U::ChangeImageSF(t.Get(), name, file, resType, suffix, resize, cb, pc);
             },
             {1, null, true, null, null})
        .Params({"t", "nodeName", "fileName", "resType", "suffix", "resize", "cb", "percentCb"})
        .Static("ChangeSprRender",
                [](SrRef r, std::string file, int resType, Opt suffix, U::SprRenderCb cb, U::PercentCb pc) {
                    // This form takes the sprite renderer itself and the next one takes a node;
                    // apart from the first argument their parameters and defaults are the same, so
                    // a change to one list belongs in both.
                    return U::ChangeSprRender(r.Get(), file, resType, suffix, cb, pc);
                },
                {1, null, null, null})
        .Params({"img", "fileName", "resType", "suffix", "cb", "percentCb"})
        .Static("ChangeSprRender",
                [](NodeRef t, std::string file, int resType, Opt suffix, U::SprRenderCb cb, U::PercentCb pc) {
                    return U::ChangeSprRender(t.Get(), file, resType, suffix, cb, pc);
                },
                {1, null, null, null})
        .Params({"t", "fileName", "resType", "suffix", "cb", "percentCb"})
        .Static("ChangeSprRenderByName",
                [](NodeRef t, std::string name, std::string file, int resType, Opt suffix, U::SprRenderCb cb,
                   U::PercentCb pc) {
                    // The node form with a name has its own script name rather than being a third
                    // ChangeSprRender, because its extra string would put nodeName where the other
                    // forms expect fileName.
                    return U::ChangeSprRenderByName(t.Get(), name, file, resType, suffix, cb, pc);
                },
                {1, null, null, null})
        .Params({"rootNode", "nodeName", "fileName", "resType", "suffix", "cb", "percentCb"})
        .Static("ChangeMRenderSprite",
                [](NodeRef t, std::string name) { U::ChangeMRenderSprite(t.Get(), name); })
        .Params({"t", "sprName"})
        .Static("GreyImage", [](ImgRef img, bool grey) { return U::GreyImage(img.Get(), grey); }, {true})
        .Params({"img", "isGrey"})
        .Static(
            "GreyImageByName",
            [](NodeRef t, std::string name, bool grey) { return U::GreyImageByName(t.Get(), name, grey); },
            {true})
        .Params({"rootNode", "nodeName", "isGrey"})
        .Static("ImageRepeatAdjust",
                [](ImgRef img, float total, float single) { U::ImageRepeatAdjust(img.Get(), total, single); })
        .Params({"img", "wTotal", "wSingle"})
        .Static("ImageRepeatAdjust", [](NodeRef t, std::string name, float total,
                                        float single) { U::ImageRepeatAdjust(t.Get(), name, total, single); })
        .Params({"rootNode", "nodeName", "wTotal", "wSingle"})
        .Static("ChangeColorRecursive",
                [](NodeRef t, engine::Color c) { U::ChangeColorRecursive(t.Get(), c); })
        .Params({"t", "c"})
        .Static("CreateImage",
                [](std::string file, NodeRef parent, int resType, Opt suffix, U::NodeCb cb, U::PercentCb pc,
                   bool addCanvas, bool repivot, Opt layer) {
                    // Only the file name is required. The eight defaults run from parent to layer:
                    // no parent, resType 1, no suffix or callbacks, addCanvas and repivot off, and
                    // no layer. The layer is an optional string, so a missing layer stays distinct
                    // from an empty one.
                    return U::CreateImage(file, parent.Get(), resType, suffix, cb, pc, addCanvas, repivot,
                                          layer);
                },
                {null, 1, null, null, null, false, false, null})
        .Params(
            {"fileName", "parent", "resType", "suffix", "cb", "percentCb", "addCanvas", "repivot", "layer"})
        .Static(
            "CreateSprRender",
            [](std::string file, NodeRef parent, int resType, Opt suffix, U::NodeCb cb, U::PercentCb pc,
               Opt layer) { return U::CreateSprRender(file, parent.Get(), resType, suffix, cb, pc, layer); },
            {null, 1, null, null, null, null})
        .Params({"fileName", "parent", "resType", "suffix", "cb", "percentCb", "layer"})
        .Static("CreateText",
                [](std::string file, std::string text, NodeRef parent, int resType, U::NodeCb cb,
                   U::PercentCb pc) { return U::CreateText(file, text, parent.Get(), resType, cb, pc); },
                {null, 1, null, null})
        .Params({"fileName", "text", "parent", "resType", "cb", "percentCb"})
        .Static("CreateTextTmp",
                [](std::string font, std::string text, NodeRef parent, int fontType, int resType,
                   U::NodeCb cb, U::PercentCb pc) {
                    // fontType and resType are neighbouring ints that both default to 1, so mixing
                    // them up goes unnoticed until one of them differs. CreateText has no
                    // fontType, which puts its resType one place earlier.
                    return U::CreateTextTmp(font, text, parent.Get(), fontType, resType, cb, pc);
                },
                {null, 1, 1, null, null})
        .Params({"fontName", "text", "parent", "fontType", "resType", "cb", "percentCb"})
        .Static("CreateBtnImg",
                [](U::NodeCb cb, std::optional<std::vector<std::string>> files, int resType) {
                    // The file list is passed on as an optional, so the helper can tell a missing
                    // list from an empty one. The callback comes first and has no default, unlike
                    // the callbacks of the other image creators.
                    return U::CreateBtnImg(cb, files, resType);
                },
                {null, 1})
        .Params({"callback", "fileNames", "resType"})
        .Static("ChangeTextTmpCrt",
                [](std::uint32_t& id, NodeRef root, std::string name, std::string text, float time, int type,
                   engine::Ref<PNodeBdl> bdl, Opt font, Opt mat, U::RichTextCb cb, U::PercentCb pc) {
                    // The id is taken by reference, so a value written to it is not lost in a copy
                    // made by the lambda; it must not become a plain value parameter. The seven
                    // defaults begin at time, which gives time 0 and t_type 1 and leaves bdl,
                    // fontName, mat and both callbacks null, while the id, root, name and text are
                    // required.
                    return U::ChangeTextTmpCrt(id, root.Get(), name, text, time, type, bdl.Get(), font, mat,
                                               cb, pc);
                },
                {0, 1, null, null, null, null, null})
        .Params({"schedule_id", "rootNode", "nodeName", "text", "time", "t_type", "bdl", "fontName", "mat",
                 "cb", "percentCb"});
}

// Binding goes either by the node itself or by a root and a name, and unbinding by the node alone,
// so a script that bound by name needs the node to unbind.
void RegisterExtBinding(base::ClassBuilder<U>& b) {
    const base::Value null;
    b.Static("BindBtnExt",
             [](NodeRef t, U::BtnExtCb cb, std::shared_ptr<PButtonConfig> config) {
                 // The configuration is handed on as a shared pointer and is null when a script
                 // leaves it out; the callback has no default and must be given.
                 return U::BindBtnExt(t.Get(), cb, config);
             },
             {null})
        .Params({"t", "callback", "config"})
        .Static("BindBtnExtByName",
                [](NodeRef t, std::string name, U::BtnExtCb cb, std::shared_ptr<PButtonConfig> config) {
                    return U::BindBtnExtByName(t.Get(), name, cb, config);
                },
                {null})
        .Params({"t", "name", "callback", "config"})
        .Static("UnbindBtnExt", [](NodeRef t) { return U::UnbindBtnExt(t.Get()); })
        .Params({"t"});
}

// Three of the four lookups at the top let nodeName be left out; GetSlider has no defaults and
// requires it. The Change entries that follow always need a root and a name, because their new
// value comes after these.
void RegisterControls(base::ClassBuilder<U>& b) {
    const base::Value null;
    b.Static("GetToggle", [](NodeRef root, std::string name) { return U::GetToggle(root.Get(), name); },
             {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetSlider", [](NodeRef root, std::string name) { return U::GetSlider(root.Get(), name); })
        .Params({"rootNode", "nodeName"})
        .Static("GetInputField",
                [](NodeRef root, std::string name) { return U::GetInputField(root.Get(), name); }, {null})
        .Params({"rootNode", "nodeName"})
        .Static("GetDropdown",
                [](NodeRef root, std::string name) { return U::GetDropdown(root.Get(), name); }, {null})
        .Params({"rootNode", "nodeName"})
        .Static("ChangeInputField",
                [](NodeRef root, std::string name, std::string value, U::TextChangeCb change,
                   U::TextChangeCb endEdit, int inputType) {
                    // Both callbacks have the same type, so their order alone tells them apart:
                    // the change callback first, then the one for the end of editing. To set
                    // inputType by position a script has to pass both, using null for one it does
                    // not want.
                    return U::ChangeInputField(root.Get(), name, value, change, endEdit, inputType);
                },
                {null, null, 0})
        .Params({"rootNode", "nodeName", "value", "changeCb", "endEditCb", "inputType"})
        .Static("ChangeToggle",
                [](NodeRef root, std::string name, bool value, U::BoolCb cb) {
                    // The value has no default, so a script cannot use this entry just to attach a
                    // callback; BindToggle takes a node and a callback without a value.
                    return U::ChangeToggle(root.Get(), name, value, cb);
                },
                {null})
        .Params({"rootNode", "nodeName", "value", "callback"})
        .Static("ChangeSlider",
                [](NodeRef root, std::string name, float value, float min, float max, U::FloatCb cb,
                   bool whole) { return U::ChangeSlider(root.Get(), name, value, min, max, cb, whole); },
                {-1.0, -1.0, null, true})
        .Params({"rootNode", "nodeName", "value", "min", "max", "callback", "wholeNumbers"})
        .Static("ChangeDropdown",
                [](NodeRef root, std::string name, int idx, std::optional<std::vector<std::string>> names,
                   U::IntCb cb, std::optional<std::vector<engine::SpritePtr>> images, bool needClear) {
                    // A missing image list is turned into an empty vector, so the helper cannot
                    // tell the two apart, whereas names stays an optional and keeps that
                    // difference. With just a root and a name, idx is -1, the lists and callback
                    // are null and needClear is true.
                    return U::ChangeDropdown(root.Get(), name, idx, names, cb,
                                             images ? *images : std::vector<engine::SpritePtr>{}, needClear);
                },
                {-1, null, null, null, true})
        .Params({"rootNode", "nodeName", "idx", "names", "callback", "images", "needClear"})
        .Static("BindToggle", [](NodeRef t, U::BoolCb cb) { return U::BindToggle(t.Get(), cb); })
        .Params({"t", "callback"})
        .Static("UnbindToggle", [](NodeRef t) { return U::UnbindToggle(t.Get()); })
        .Params({"t"})
        .Static(
            "CreateBtnColor",
            [](U::NodeCb cb, std::optional<std::vector<engine::Color>> colors, std::optional<Vector2> size) {
                // A missing size becomes (0, 0), the same as a script passing that size itself,
                // while missing colors reach the helper as an empty optional.
                return U::CreateBtnColor(cb, colors, size.value_or(Vector2(0, 0)));
            },
            {null, null})
        .Params({"callback", "colors", "size"})
        .Static("ScrollViewToPercent",
                [](NodeRef tr, std::string name, int verOrHor, float percent) {
                    // Both ScrollViewToPercent forms default verOrHor to 1 and percent to 1.0.
                    // This one finds its target through a node and a name; the next takes the
                    // scroll view directly and so has one argument fewer.
                    U::ScrollViewToPercent(tr.Get(), name, verOrHor, percent);
                },
                {1, 1.0})
        .Params({"tr", "nodeName", "verOrHor", "percent"})
        .Static("ScrollViewToPercent",
                [](engine::Ref<engine::ScrollView> c, int verOrHor, float percent) {
                    U::ScrollViewToPercent(c.Get(), verOrHor, percent);
                },
                {1, 1.0})
        .Params({"c", "verOrHor", "percent"})
        .Static("ScrollViewBanScroll",
                [](std::string panel, std::string name, int verOrHor, int isEnable) {
                    // The panel is given by name here, not by reference as in the entries above.
                    // isEnable is an int that defaults to 0, so a call with only the two names
                    // passes verOrHor 1 and isEnable 0.
                    U::ScrollViewBanScroll(panel, name, verOrHor, isEnable);
                },
                {1, 0})
        .Params({"panelName", "nodeName", "verOrHor", "isEnable"})
        .Static("CalculateNavPosition",
                [](RectRef item, NodeRef scrollRect, RectRef viewport, RectRef content) {
                    // The result is returned to the script, while Navigate below takes the same
                    // four arguments and returns nothing. The item, viewport and content are
                    // rectangles of one type, so their order matters; only scrollRect is a node.
                    return U::CalculateNavPosition(item.Get(), scrollRect.Get(), viewport.Get(),
                                                   content.Get());
                })
        .Params({"item", "scrollRect", "viewport", "content"})
        .Static("Navigate",
                [](RectRef item, NodeRef scrollRect, RectRef viewport, RectRef content) {
                    U::Navigate(item.Get(), scrollRect.Get(), viewport.Get(), content.Get());
                })
        .Params({"item", "scrollRect", "viewport", "content"});
}

}  // namespace

void RegisterUiHelperTypes() {
    static bool done = false;
    // The flag is raised before any group runs, so later calls return without adding the entries a
    // second time.
    if (done) return;
    done = true;
    // One builder is passed by reference through all the groups, so they extend a single class
    // description instead of each starting its own. A new group needs its call here, or its
    // entries never reach scripts.
    base::ClassBuilder<U> b("PModule.PUICtr", base::TypeKind::Singleton);
    RegisterLookups(b);
    RegisterConversions(b);
    RegisterImagesAndCreators(b);
    RegisterExtBinding(b);
    RegisterControls(b);
    RegisterUiTextTools(b);
}

}  // namespace PModule
