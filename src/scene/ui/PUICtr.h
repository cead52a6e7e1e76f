#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/PSlt.h"
#include "engine/anim/SoundSource.h"
#include "engine/math/Math.h"
#include "engine/object/Node.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace PModule {

class BpTipInnerData;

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
    static engine::RichText* TextTmpBindLink(engine::Node* rootNode, const std::string& nodeName = "",
                                             LinkCb cb = nullptr);

    // ---- creators ----
    // A new node under `parent` (at its origin) showing the sprite `fileName`, loaded at once
    // from the resource manager's `resType` store, sized to the sprite at 100 pixels per unit
    // and not a ray-cast target; none, and no node, when the sprite does not load.
    static engine::Ref<engine::Node> CreateImage(const std::string& fileName, engine::Node* parent = nullptr,
                                                 int resType = 1);

    // ---- the tip box ----
    static std::shared_ptr<engine::Node> Tipbox(const std::shared_ptr<BpTipInnerData>& data, int type = 1);

    static void RegisterTypes();
};

}  // namespace PModule
