#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "core/PSlt.h"
#include "engine/anim/SoundSource.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/object/Routine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
class Camera;
class Dropdown;
class InputActionAsset;
class InputField;
class RectTransform;
class ScrollView;
class SpriteRenderer;
class Toggle;
}  // namespace engine

namespace PModule {

class BpTipInnerData;
class LuaTable;
class PButton;
class PButtonConfig;
class PNodeBdl;
class PSlider;
class SlicedFilledImage;

// The UI helper library of the scripts (static only). A binder keeps the listener it installed
// in the node's PNodeEvent under "PNodeEvent_ButtonCb" (an event trigger's under that key and its
// type number), so binding again replaces it and leaves other listeners alone; the slot records
// the kind of control it was made for, and a slot of another kind counts as empty.
class PUICtr : public PSlt {
public:
    using NodeRef = engine::Ref<engine::Node>;
    using NodeCb = std::function<void(NodeRef)>;
    using TextCb = std::function<void(engine::Ref<engine::Text>)>;
    using PercentCb = std::function<void(float)>;
    using LinkCb = std::function<void(int, std::string)>;

    // ---- getters: the root's own component for an empty name, else the named node's ----
    static engine::Text* GetText(engine::Node* rootNode, const std::string& nodeName = "");
    static engine::RichText* GetTextTmp(engine::Node* rootNode, const std::string& nodeName = "");
    static engine::Button* GetButton(engine::Node* rootNode, const std::string& nodeName = "");

    // ---- lookups and node utilities ----
    static SlicedFilledImage* GetImageSF(engine::Node* rootNode, const std::string& nodeName = "");
    // The camera of the scene node of that name (roots first, then their subtrees).
    static engine::Camera* GetCameraByName(const std::string& camName);
    static std::shared_ptr<engine::InputActionAsset> GetInputAction(
        const std::string& fileName, int resType = 1,
        const std::optional<std::string>& suffix = std::nullopt);
    // Length in 16-bit units.
    static int GetStrLength(const std::string& s);
    // 0 first, 999 last, else that index.
    static void ChangeSibling(engine::Node* tr, int order);
    // The sibling indices from the root down, each zero-padded to `maxNum` digits.
    static std::string GetSublingGlobal(engine::Node* tr, int maxNum = 2);
    static int CompareSublingGlobal(engine::Node* tr1, engine::Node* tr2, int maxNum = 2);
    static void SetSizeGameObject(engine::Node* obj, engine::Vector2 size);
    // A size of 0 keeps the current one.
    static void ResizeImage(engine::Node* rootNode, const std::string& nodeName, float w = 0, float h = 0);
    static void ResizeImageSF(engine::Node* rootNode, const std::string& nodeName, float w = 0, float h = 0);
    // Zooms the named camera node from the zoom it reports to `to` over `t` seconds; a new zoom on
    // the same bundle replaces a running one.
    static void ZoomCameraByName(PNodeBdl* bdl, const std::string& camName, float t, float to);
    static void ZoomCameraByName(engine::Node* tr, const std::string& nodeName, const std::string& camName,
                                 float t, float to);

    // ---- coordinates: screen pixels (origin bottom left), viewport 0..1, world, rectangles ----
    // Seen by `worldCam`, or by the UI camera.
    static engine::Vector3 World2Screen(engine::Vector3 worldPoint, engine::Camera* worldCam = nullptr);
    // The world point for `worldCamera` or the main camera; moves `obj` there when given.
    static engine::Vector3 SetPosScreen(engine::Vector3 screenPos, engine::Node* obj = nullptr,
                                        engine::Camera* worldCamera = nullptr);
    static engine::Vector3 SetPosViewport(engine::Node* obj, engine::Vector3 viewPortPos,
                                          engine::Camera* worldCamera = nullptr);
    // The local point of the parent's rectangle under `screenPos`; with an overlay main canvas no
    // camera is used, else the one given or the UI camera.
    static engine::Vector2 Screen2Canvas(engine::Node* obj, engine::Vector2 screenPos,
                                         bool setPosition = false, engine::Camera* uICamera = nullptr);
    static engine::Vector2 Screen2Canvas(engine::Node* obj, engine::Vector2 screenPos, engine::Vector2 posDt,
                                         bool setPosition = false, engine::Camera* uICamera = nullptr);
    static engine::Vector2 World2Canvas(engine::Node* obj, engine::Vector3 worldPoint,
                                        bool setPosition = false, engine::Camera* worldCam = nullptr,
                                        engine::Camera* uICam = nullptr);
    static engine::Vector2 World2Canvas(engine::Node* obj, engine::Vector3 worldPoint, engine::Vector2 posDt,
                                        bool setPosition = false, engine::Camera* worldCam = nullptr,
                                        engine::Camera* uICam = nullptr);
    static engine::Vector2 Screen2World(engine::Node* obj, engine::Vector2 screenPos,
                                        engine::Camera* worldCam = nullptr);
    static engine::Vector2 Screen2CanvasSelf(engine::Node* obj, engine::Vector2 screenPos,
                                             engine::Camera* uICamera = nullptr);
    static engine::Vector2 Screen2CanvasSelf(engine::Node* obj, engine::Vector2 screenPos,
                                             engine::Vector2 posDt, engine::Camera* uICamera = nullptr);
    static engine::Vector2 World2CanvasSelf(engine::Node* obj, engine::Vector3 worldPoint,
                                            engine::Camera* worldCam = nullptr,
                                            engine::Camera* uICam = nullptr);
    static engine::Vector2 World2CanvasSelf(engine::Node* obj, engine::Vector3 worldPoint,
                                            engine::Vector2 posDt, engine::Camera* worldCam = nullptr,
                                            engine::Camera* uICam = nullptr);
    static engine::Vector2 Screen2WorldSelf(engine::Node* obj, engine::Vector2 screenPos,
                                            engine::Camera* uICamera = nullptr);
    static engine::Vector3 World2Local(engine::Node* obj, engine::Vector3 worldPoint);
    static engine::Vector3 World2LocalSelf(engine::Node* obj, engine::Vector3 worldPoint);
    static engine::Vector3 LocalToWorldPos(engine::Node* t, engine::Vector3 v3);
    static void SetCanvasPos(engine::Node* obj, engine::Vector2 canvasPos);
    // The anchored position that puts the node at `localPosition2D` of its parent's rectangle.
    static engine::Vector2 LocalPos2AnchoredPos(engine::RectTransform* rect, engine::Vector2 localPosition2D,
                                                engine::RectTransform* parentRect = nullptr);
    static engine::Vector2 GetPivotPos(engine::RectTransform* t, engine::Vector2 pivot);
    static engine::Vector2 GetPivotPosSelf(engine::RectTransform* t, engine::Vector2 pivot);
    static std::vector<engine::Vector3> GetCorners(engine::RectTransform* rectTransform);
    // Strictly inside: a point on an edge is out.
    static bool ScreenPosInRect(engine::Vector2 screenPos, engine::RectTransform* rect,
                                engine::Camera* camera);

    // ---- texts ----
    // Sets the text; with a font name, loads that font (asynchronously with `cb`, which then
    // hears the text) and sets it when one came.
    static engine::Text* ChangeText(engine::Text* cpnt, const std::string& text, bool sizeFitter = false,
                                    const std::optional<std::string>& fontName = std::nullopt,
                                    TextCb cb = nullptr, PercentCb percentCb = nullptr);
    static engine::Text* ChangeText(engine::Node* rootNode, const std::string& nodeName,
                                    const std::string& text, bool sizeFitter = false,
                                    const std::optional<std::string>& fontName = std::nullopt,
                                    TextCb cb = nullptr, PercentCb percentCb = nullptr);

    using RichTextCb = std::function<void(engine::Ref<engine::RichText>)>;
    using ImageCb = std::function<void(engine::Ref<engine::Image>)>;
    using AudioCb = std::function<void(engine::Ref<engine::SoundSource>)>;

    static engine::Image* GetImage(engine::Node* rootNode, const std::string& nodeName = "");
    static engine::SoundSource* GetAudio(engine::Node* rootNode, const std::string& nodeName = "");
    // The sprite's size in pixels at 100 pixels per unit; (1, 1) without a sprite.
    static engine::Vector2 GetSpriteSize(const engine::SpritePtr& sprite);

    // ---- rich texts: a text given replaces the text; a font or material named is loaded ----
    static engine::RichText* ChangeTextTmp(engine::RichText* cpnt, const std::optional<std::string>& text,
                                           const std::optional<std::string>& fontName = std::nullopt,
                                           const std::optional<std::string>& mat = std::nullopt,
                                           RichTextCb cb = nullptr, PercentCb percentCb = nullptr);
    static engine::RichText* ChangeTextTmp(engine::Node* rootNode, const std::string& nodeName,
                                           const std::optional<std::string>& text,
                                           const std::optional<std::string>& fontName = std::nullopt,
                                           const std::optional<std::string>& mat = std::nullopt,
                                           RichTextCb cb = nullptr, PercentCb percentCb = nullptr);

    // Types the text out, one character (code point) per step: `t_type` 1 waits `time` per
    // character, 2 spreads `time` over the text; on `bdl` when given, else the coroutine
    // controller. `schedule_id` gets the schedule's id, or 0 when the text was set at once.
    static engine::RichText* ChangeTextTmpCrt(std::uint32_t& schedule_id, engine::Node* rootNode,
                                              const std::string& nodeName, const std::string& text,
                                              float time = 0, int t_type = 1, PNodeBdl* bdl = nullptr,
                                              const std::optional<std::string>& fontName = std::nullopt,
                                              const std::optional<std::string>& mat = std::nullopt,
                                              RichTextCb cb = nullptr, PercentCb percentCb = nullptr);

    // ---- images: `resize` sizes the node to the sprite, `repivot` puts its pivot on the sprite's ----
    static engine::Image* ChangeImage(engine::Image* img, const engine::SpritePtr& s, bool resize = true,
                                      bool repivot = false);
    static engine::Image* ChangeImage(engine::Node* t, const engine::SpritePtr& s, bool resize = true,
                                      bool repivot = false);
    static engine::Image* ChangeImage(engine::Image* img, const std::string& fileName, int resType = 1,
                                      const std::optional<std::string>& suffix = std::nullopt,
                                      bool resize = true, ImageCb cb = nullptr, PercentCb percentCb = nullptr,
                                      bool repivot = false);
    static engine::Image* ChangeImage(engine::Node* t, const std::string& fileName, int resType = 1,
                                      const std::optional<std::string>& suffix = std::nullopt,
                                      bool resize = true, ImageCb cb = nullptr, PercentCb percentCb = nullptr,
                                      bool repivot = false);
    static engine::Image* ChangeImageByName(engine::Node* rootNode, const std::string& nodeName,
                                            const std::string& fileName, int resType = 1,
                                            const std::optional<std::string>& suffix = std::nullopt,
                                            bool resize = true, ImageCb cb = nullptr,
                                            PercentCb percentCb = nullptr, bool repivot = false);
    // The node's image takes the first sprite; the button's states take the three (a missing
    // one falls back to the one before).
    static engine::Button* ChangeBtnImg(engine::Node* t, const std::string& fileName1,
                                        const std::optional<std::string>& fileName2 = std::nullopt,
                                        const std::optional<std::string>& fileName3 = std::nullopt,
                                        int resType = 1,
                                        const std::optional<std::string>& suffix = std::nullopt);
    static engine::Button* ChangeBtnImgByName(engine::Node* rootNode, const std::string& nodeName,
                                              const std::string& fileName1,
                                              const std::optional<std::string>& fileName2 = std::nullopt,
                                              const std::optional<std::string>& fileName3 = std::nullopt,
                                              int resType = 1,
                                              const std::optional<std::string>& suffix = std::nullopt);

    // ---- more images and sprites ----
    using ImageSFCb = std::function<void(engine::Ref<SlicedFilledImage>)>;
    using SprRenderCb = std::function<void(engine::Ref<engine::SpriteRenderer>)>;
    static SlicedFilledImage* ChangeImageSF(engine::Node* t, const std::string& nodeName,
                                            const std::string& fileName, int resType = 1,
                                            const std::optional<std::string>& suffix = std::nullopt,
                                            bool resize = true, ImageSFCb cb = nullptr,
                                            PercentCb percentCb = nullptr);
    static engine::SpriteRenderer* ChangeSprRender(engine::SpriteRenderer* img, const std::string& fileName,
                                                   int resType = 1,
                                                   const std::optional<std::string>& suffix = std::nullopt,
                                                   SprRenderCb cb = nullptr, PercentCb percentCb = nullptr);
    // On the node's own renderer, else the first among its active descendants.
    static engine::SpriteRenderer* ChangeSprRender(engine::Node* t, const std::string& fileName,
                                                   int resType = 1,
                                                   const std::optional<std::string>& suffix = std::nullopt,
                                                   SprRenderCb cb = nullptr, PercentCb percentCb = nullptr);
    static engine::SpriteRenderer* ChangeSprRenderByName(
        engine::Node* rootNode, const std::string& nodeName, const std::string& fileName, int resType = 1,
        const std::optional<std::string>& suffix = std::nullopt, SprRenderCb cb = nullptr,
        PercentCb percentCb = nullptr);
    // The sprite's texture as "_MainTex" of the node's mesh renderer's own material.
    static void ChangeMRenderSprite(engine::Node* t, const std::string& sprName);
    // A new material: the grey shader, or the default UI one.
    static engine::Image* GreyImage(engine::Image* img, bool isGrey = true);
    static engine::Image* GreyImageByName(engine::Node* rootNode, const std::string& nodeName,
                                          bool isGrey = true);
    // Makes a tiled sprite show a whole number of repeats over `wTotal`.
    static void ImageRepeatAdjust(engine::Image* img, float wTotal, float wSingle);
    static void ImageRepeatAdjust(engine::Node* rootNode, const std::string& nodeName, float wTotal,
                                  float wSingle);
    // "_Color" of the own material of every renderer at and below the node, inactive ones too.
    static void ChangeColorRecursive(engine::Node* t, engine::Color c);

    // ---- creators: a new node at the parent's origin; none when the asset is missing ----
    static engine::Ref<engine::Node> CreateImage(const std::string& fileName, engine::Node* parent = nullptr,
                                                 int resType = 1,
                                                 const std::optional<std::string>& suffix = std::nullopt,
                                                 NodeCb cb = nullptr, PercentCb percentCb = nullptr,
                                                 bool addCanvas = false, bool repivot = false,
                                                 const std::optional<std::string>& layer = std::nullopt);
    static std::shared_ptr<engine::Node> CreateSprRender(
        const std::string& fileName, engine::Node* parent = nullptr, int resType = 1,
        const std::optional<std::string>& suffix = std::nullopt, NodeCb cb = nullptr,
        PercentCb percentCb = nullptr, const std::optional<std::string>& layer = std::nullopt);
    static std::shared_ptr<engine::Node> CreateText(const std::string& fileName, const std::string& text,
                                                    engine::Node* parent = nullptr, int resType = 1,
                                                    NodeCb cb = nullptr, PercentCb percentCb = nullptr);
    static std::shared_ptr<engine::Node> CreateTextTmp(const std::string& fontName, const std::string& text,
                                                       engine::Node* parent = nullptr, int fontType = 1,
                                                       int resType = 1, NodeCb cb = nullptr,
                                                       PercentCb percentCb = nullptr);
    static std::shared_ptr<engine::Node> CreateBtnImg(
        NodeCb callback, const std::optional<std::vector<std::string>>& fileNames = std::nullopt,
        int resType = 1);

    // ---- sounds: a playing source goes on at its time when the new clip is long enough ----
    static engine::SoundSource* ChangeAudio(engine::Node* t, const std::string& nodeName,
                                            const std::string& fileName, int resType = 1,
                                            AudioCb cb = nullptr, PercentCb percentCb = nullptr);

    // ---- event binding ----
    static engine::Node* BindBtn(engine::Node* t, NodeCb callback);
    static engine::Node* BindBtnByName(engine::Node* t, const std::string& name, NodeCb callback);
    static engine::Node* UnbindBtn(engine::Node* t);
    static engine::Node* BindEventTrigger(engine::Node* t, NodeCb callback, int type = 4);
    static engine::Node* BindEventTriggerByName(engine::Node* t, const std::string& name, NodeCb callback,
                                                int type = 4);
    static engine::Node* UnbindTriggers(engine::Node* t);
    // The extended button's one callback; a config given sets its non-zero values (and always
    // its pass-through).
    using BtnExtCb = std::function<void(int, NodeRef, std::shared_ptr<engine::PointerEventData>, int, int)>;
    static engine::Node* BindBtnExt(engine::Node* t, BtnExtCb callback,
                                    const std::shared_ptr<PButtonConfig>& config = nullptr);
    static engine::Node* BindBtnExtByName(engine::Node* t, const std::string& name, BtnExtCb callback,
                                          const std::shared_ptr<PButtonConfig>& config = nullptr);
    static engine::Node* UnbindBtnExt(engine::Node* t);
    static engine::RichText* TextTmpBindLink(engine::Node* rootNode, const std::string& nodeName = "",
                                             LinkCb cb = nullptr);

    // ---- animation packs and kinds on a node or a named descendant ----
    static void NodeAnimResetAnim(engine::Node* t, const std::string& nodeName);
    static void NodeAnimPlayAnimByCfg(engine::Node* t, const std::string& nodeName, const std::string& cfg);
    static void NodeAnimPlayPack(engine::Node* t, const std::string& nodeName, int cfgIdx, int idx);
    static void SetNodeAnimPlayPackIdx(engine::Node* t, const std::string& nodeName, int cfgIdx, int idx);
    static int GetNodeAnimPlayPackIdx(engine::Node* t, const std::string& nodeName, int cfgIdx);
    static int NodeAnimSetArgsQueue(const std::string& cfg, int queueIdx, int instanceId, bool isB64 = false);
    static int NodeAnimSetArgsQueue(const std::vector<std::string>& arr, int queueIdx, int instanceId);
    // ---- controls: a value set reaches only the listeners that were there before ----
    static engine::Toggle* GetToggle(engine::Node* rootNode, const std::string& nodeName = "");
    // Only a named node: an empty name finds nothing.
    static PSlider* GetSlider(engine::Node* rootNode, const std::string& nodeName);
    static engine::InputField* GetInputField(engine::Node* rootNode, const std::string& nodeName = "");
    static engine::Dropdown* GetDropdown(engine::Node* rootNode, const std::string& nodeName = "");
    using TextChangeCb = std::function<void(std::string)>;
    using BoolCb = std::function<void(bool)>;
    using FloatCb = std::function<void(float)>;
    using IntCb = std::function<void(int)>;
    static engine::InputField* ChangeInputField(engine::Node* rootNode, const std::string& nodeName,
                                                const std::string& value, TextChangeCb changeCb = nullptr,
                                                TextChangeCb endEditCb = nullptr, int inputType = 0);
    static engine::Toggle* ChangeToggle(engine::Node* rootNode, const std::string& nodeName, bool value,
                                        BoolCb callback = nullptr);
    // A bound of -1 keeps the slider's own.
    static PSlider* ChangeSlider(engine::Node* rootNode, const std::string& nodeName, float value,
                                 float min = -1.0f, float max = -1.0f, FloatCb callback = nullptr,
                                 bool wholeNumbers = true);
    // Options from the names (with the picture of the same index when there is one), else one per
    // picture; an index of -1 keeps the value.
    static engine::Dropdown* ChangeDropdown(
        engine::Node* rootNode, const std::string& nodeName, int idx = -1,
        const std::optional<std::vector<std::string>>& names = std::nullopt, IntCb callback = nullptr,
        const std::vector<engine::SpritePtr>& images = {}, bool needClear = true);
    static engine::Node* BindToggle(engine::Node* t, BoolCb callback);
    static engine::Node* UnbindToggle(engine::Node* t);
    // A button tinted by one to four colours.
    static std::shared_ptr<engine::Node> CreateBtnColor(
        NodeCb callback, const std::optional<std::vector<engine::Color>>& colors = std::nullopt,
        engine::Vector2 size = engine::Vector2(0, 0));

    // ---- scroll views: `verOrHor` 1 vertical, 2 horizontal ----
    static void ScrollViewToPercent(engine::Node* tr, const std::string& nodeName, int verOrHor = 1,
                                    float percent = 1.0f);
    static void ScrollViewToPercent(engine::ScrollView* c, int verOrHor = 1, float percent = 1.0f);
    static void ScrollViewBanScroll(const std::string& panelName, const std::string& nodeName,
                                    int verOrHor = 1, int isEnable = 0);
    // The normalised position that centres the item in the viewport; an axis on which the content
    // is no longer than the viewport keeps its position.
    static engine::Vector2 CalculateNavPosition(engine::RectTransform* item, engine::Node* scrollRect,
                                                engine::RectTransform* viewport,
                                                engine::RectTransform* content);
    static void Navigate(engine::RectTransform* item, engine::Node* scrollRect,
                         engine::RectTransform* viewport, engine::RectTransform* content);

    // ---- text tools on a node's plain text; positions and lengths are UTF-16 units ----
    // One int array per piece of markup: start and length, and for a picture placeholder its
    // place among the laid-out characters.
    using MarkupList = std::vector<std::vector<int>>;
    // Top left, bottom left, top right, bottom right, in the text node's local space.
    using Corners = std::vector<engine::Vector3>;
    // The matches of one pattern, or of an opening and a closing pattern paired by rank; none
    // when the pairs do not balance. A pattern that does not compile throws.
    static std::optional<MarkupList> RemoveText(const std::string& str, const std::vector<std::string>& item);
    // The text without bold, italic, material and colour pairs and placeholders; `list` gets where
    // they were, rightmost first.
    static std::string RemoveRichText(const std::string& str, MarkupList& list);
    // A Lua table from the corners of each match to the matched text; null when nothing matches
    // or a match is not laid out. With `wrap` a match broken over two lines gets a line feed
    // before it once. `newString` gets the text as finally set.
    static std::shared_ptr<LuaTable> GetCharPosInString(engine::Node* t, const std::string& matchRule,
                                                        int layout, bool wrap, std::string& newString);
    // The corners of the text's placeholders, rightmost first (the sizes are not used).
    static std::vector<Corners> ImageTextMixed(engine::Node* t, float width, float height);
    // Every match replaced by a placeholder `width` × `height`, then as above.
    static std::vector<Corners> ImageTextMixed(engine::Node* t, const std::string& matchRule, float width,
                                               float height);
    // A placeholder before or after every match, then as above; none when nothing matches.
    static std::optional<std::vector<Corners>> ImageTextMixed(engine::Node* t, const std::string& matchRule,
                                                              float width, float height, bool before);
    // The leading part of the text shown in a box `length` wide and as high as the node's.
    static std::string LengthLimitedText(engine::Node* t, float length);

    // ---- the rich texts' shared fonts and materials ----
    // Loads fontName + ".asset" from the catalog in the background and registers it under the
    // name's hash; one that does not load is skipped.
    static void TMPAddFont(const std::string& fontName);
    static void TMPAddFonts(const std::vector<std::string>& fontNames);
    // Loads resName + ".mat" now and registers it unless the hash is taken.
    static void TMPAddMaterial(const std::string& resName);
    static void TMPAddMaterials(const std::vector<std::string>& resNames);
    static int GetTMPMatHashCode(const std::string& resName);
    // Forgets every registered font and material.
    static void TMPClear();
    // Each installs the function once, however often it is given.
    static void AddFontAssetRequest(const base::FunctionPtr& func);
    static void AddSpriteAssetRequest(const base::FunctionPtr& func);
    static void AddMatAssetRequest(const base::FunctionPtr& func);
    static engine::FontPtr GetDefaultFont();

    // ---- screen captures, blur and web images ----
    using TextureCb = std::function<void(engine::AnyTexturePtr)>;
    using JumpCb = std::function<void()>;
    using SpriteCb = std::function<void(engine::SpritePtr)>;
    using SpriteResultCb = std::function<void(int, engine::SpritePtr)>;
    // At the end of this frame reads a `size` rectangle centred on the screen and moved by `pos`,
    // calls `uiJump`, then `callback` with the pixels (blurred by `data` when `type` is 0). The
    // rectangle is kept on the screen: a size of 0 or less takes the screen's, a larger one is cut
    // to it, and a rectangle that would leave the screen is moved back onto it.
    static void CaptureScreen(TextureCb callback, JumpCb uiJump, engine::Vector2 size, engine::Vector2 pos,
                              int type, const base::DictPtr& data = nullptr);
    // A new render texture of `t` down-sampled by "downSample" (below 1: 1) and blurred in
    // "iterations" rounds whose radius grows by "blueSize"; null without a readable texture.
    static engine::RenderTexturePtr GaussianBlur(const engine::AnyTexturePtr& t, const base::DictPtr& data);
    // At the end of this frame reads (x, y, w, h), or the whole screen when neither w nor h is
    // above 0 (kept on the screen as captures are), saves it to `savePath` when one is given
    // (".png", ".jpg" or ".tga"; other names write nothing) and then calls `cb`.
    static void ScreenShoot(TextureCb cb = nullptr, const std::string& savePath = "", int x = 0, int y = 0,
                            int w = 0, int h = 0);
    // `loadTp` 2 reads only the cache file `relPath` (below the persistent folder), 3 reads it
    // first and downloads when it gives nothing, anything else downloads; a download is saved to
    // `relPath` when one is given. Only http and https addresses are fetched.
    static void GetSpriteWeb(const std::string& url, SpriteCb callback, const std::string& relPath = "",
                             int loadTp = 1, int timeout = 5);
    static void ChangeImageWeb(engine::Node* t, const std::string& nodeName, const std::string& url,
                               ImageCb cb = nullptr, bool resize = true, const std::string& relPath = "",
                               int loadTp = 1, int timeout = 5);
    // A new image node under `parent` showing the downloaded sprite; `callback` hears 1 and the
    // sprite, or 0 and null.
    static void CreateImageWeb(const std::string& url, engine::Node* parent = nullptr,
                               SpriteResultCb callback = nullptr);
    // A sprite of PNG or JPEG bytes given as standard Base64, or null (with an error line).
    static engine::SpritePtr Base64ToSprite(const std::string& base64);

    // ---- the tip box ----
    static std::shared_ptr<engine::Node> Tipbox(const std::shared_ptr<BpTipInnerData>& data, int type = 1);

    static void RegisterTypes();

private:
    static engine::Routine CaptureScreenRoutine(TextureCb callback, JumpCb uiJump, engine::Vector2 size,
                                                engine::Vector2 pos, int type, base::DictPtr data);
};

}  // namespace PModule
