/*
 * Shows, re-skins, tints and plays skeletons on scene nodes, whether the component is a mesh one
 * (Skel) or a UI one (Graphic). Look-ups turn a node and a child name into a component and give
 * null when nothing fits; the calls built on them take that null and do nothing or report failure.
 * Show and Made both end with PlayAnimNode, ScaleAndFacing and OnceOnComplete. Callbacks are kept
 * in the node's PNodeSpineBdl, except for AnimatorSkeleton events, which hang on the component
 * itself. Changed skins are assembled aside and set on the skeleton as the last step.
 */
#include "scene/anim/PSpineCtr.h"

#include <cmath>

#include "core/EngineExt.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/math/Math.h"
#include "engine/object/Engine.h"
#include "engine/render/ParameterBlock.h"
#include "engine/render/Renderers.h"
#include "engine/ui/UiSkeleton.h"
#include "res/manager/PResCtr.h"
#include "scene/node/PNodeBdl.h"
#include "scene/node/PNodeCtr.h"
#include "scene/node/PNodeSpineBdl.h"

namespace PModule {

namespace {

// Takes null too, so the result of a failed look-up can be passed straight in.
bool Live(const base::Object* o) {
    return o && o->IsLive();
}

// A scale of 0 counts as 1, so a description that leaves the scale at zero does not flatten the
// skeleton to nothing.
float OneForZero(float v) {
    return engine::Scalar::NearlyEqual(v, 0.0f) ? 1.0f : v;
}

}  // namespace

// ---- look-ups ----

engine::Component* PSpineCtr::AnyCpnt(engine::Node* t, const std::string& nodeName) {
    if (!Live(t)) return nullptr;
    engine::Node* n = nodeName.empty() ? t : EngineExt::GetNodeFromChild(t, nodeName, nullptr, nullptr, true);
    if (!Live(n)) return nullptr;
    for (const auto& c : n->Components())
        if (c->IsLive() && dynamic_cast<engine::SkeletonComponent*>(c.get())) return c.get();
    return nullptr;
}

// Narrower than AnyCpnt, which takes the first live SkeletonComponent: on a node with several
// skeletons the two may return different ones.
engine::Component* PSpineCtr::AnimStateCpnt(engine::Node* n) {
    if (!Live(n)) return nullptr;
    for (const auto& c : n->Components())
        if (c->IsLive() && dynamic_cast<engine::AnimatedSkeleton*>(c.get())) return c.get();
    return nullptr;
}

// The result is borrowed from the component's own shared pointer, so use it at once and do not
// store it.
engine::SkeletonState* PSpineCtr::StateOf(engine::Component* c) {
    auto* s = Live(c) ? dynamic_cast<engine::AnimatedSkeleton*>(c) : nullptr;
    return s ? s->AnimationState().get() : nullptr;
}

std::shared_ptr<PNodeSpineBdl> PSpineCtr::BindPNodeSpineBdl(engine::Node* obj) {
    if (!Live(obj)) return nullptr;
    // A node already bound keeps its binding (its panel name above all); only the registry is
    // made when missing.
    if (auto bdl = obj->GetComponent<PNodeBdl>()) return bdl->EnsureSpineBdl();
    auto ctr = PSltCtr::Slt<PNodeCtr>(true);
    auto bdl = ctr ? ctr->BindSrc(obj, PNodeCtr::PNodeArgs{}) : nullptr;
    return bdl ? bdl->GetSpineBdl() : nullptr;
}

// Keeps one Complete listener per node: those already registered, by whatever caller, are removed
// before the new one goes in. An empty callback returns first and so leaves an earlier listener in
// place.
void PSpineCtr::OnceOnComplete(engine::Node* node, EntryCb callback) {
    if (!callback) return;
    auto reg = BindPNodeSpineBdl(node);
    if (!reg) return;
    reg->RemoveCallbackAll("Complete");
    const std::uint32_t id = reg->GetId();
    // The registry stores the lambda, so capturing the registry by shared pointer would make a
    // cycle that keeps both alive.
    std::weak_ptr<PNodeSpineBdl> weak = reg;
    reg->AddCallback(id, "Complete", [callback = std::move(callback), weak, id](engine::SkeletonEntryPtr e) {
        auto keep = weak.lock();  // the caller's callback may destroy the node
        callback(e);
        // Removal goes by this registration's id, so a follow-up listener that the callback
        // installs under another id stays.
        if (keep) keep->RemoveCallback(id);
    });
}

// ---- showing ----

namespace {

std::shared_ptr<PResCtr> Res() {
    return PSltCtr::Slt<PResCtr>(true);
}

// Gives null for an empty name without asking for the resource, which lets callers pass optional
// names unchecked.
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
    auto res = Res();
    return res && !name.empty() ? res->LoadRes<T>(name, 1) : nullptr;
}

// The skeleton data of a base name. Missing data, and a file of that name that holds another
// kind of asset, are both "not found".
engine::SkeletonDataAssetPtr LoadData(const std::string& name) {
    // The name "hero" becomes "hero_SkeletonData.asset"; Show builds the material's name from the
    // same base.
    const std::string file = name + "_SkeletonData.asset";
    auto data = Load<engine::SkeletonDataAsset>(file);
    if (!data) PDebug::LogError("PSpineCtr: no skeleton data " + file);
    return data;
}

engine::SkeletonComponent* SkelCpnt(engine::Component* c) {
    return Live(c) ? dynamic_cast<engine::SkeletonComponent*>(c) : nullptr;
}

}  // namespace

void PSpineCtr::ScaleAndFacing(engine::Component* c, const AnimNode& animNode) {
    const float sx = OneForZero(animNode.scaleX), sy = OneForZero(animNode.scaleY);
    if (auto* sc = SkelCpnt(c))
        if (engine::Skeleton* s = sc->GetSkeleton()) {
            // Facing is the sign of scaleX: with dir -1, a scaleX of 2 gives -2 and a scaleX of 0
            // gives -1. The value is assigned, not multiplied, so a repeated call does not turn
            // the skeleton back.
            s->scaleX = animNode.dir == -1 ? -sx : sx;
            s->scaleY = sy;
        }
    if (auto* g = dynamic_cast<Graphic*>(c)) g->allowMultipleCanvasRenderers = true;
}

void PSpineCtr::SetupPose(engine::Component* c) {
    if (auto* sc = SkelCpnt(c))
        if (engine::Skeleton* s = sc->GetSkeleton()) s->SetToSetupPose();
}

// Puts either kind of skeleton back to its starting pose. For an AnimatorSkeleton, `reset` clears
// the whole state, while false returns just the slots to their setup pose; ChangeSlotRes uses the
// false form after a skin change.
void PSpineCtr::ResetAnim(engine::Component* c, bool reset) {
    if (!Live(c)) return;
    if (auto* a = dynamic_cast<engine::AnimatedSkeleton*>(c)) {
        a->ResetPose(reset);
        if (auto* g = dynamic_cast<Graphic*>(c)) g->MarkMaterialDirty();
    } else if (auto* m = dynamic_cast<engine::AnimatorSkeleton*>(c)) {
        if (reset)
            m->ClearState();
        else if (engine::Skeleton* s = m->GetSkeleton())
            s->SetSlotsToSetupPose();
        m->UpdateOnce();
    }
}

// The order matters: the data asset goes in before Initialize(true), and skin, animation and scale
// follow it because they act on the skeleton built from that data. Set earlier, they would apply
// to the previous skeleton.
void PSpineCtr::Show(engine::Component* sa, const AnimNode& animNode, EntryCb callback) {
    auto* sc = SkelCpnt(sa);
    if (!sc) return;
    ResetAnim(sa, true);
    // Just the mesh kind gets its material here, through the node's MeshRenderer: "hero" loads
    // "hero_Material.mat".
    if (dynamic_cast<Skel*>(sa))
        if (auto mr = sa->GetNode()->GetComponent<engine::MeshRenderer>())
            mr->SetSharedMaterial(Load<engine::Material>(animNode.name + "_Material.mat"));
    sc->SetDataAsset(LoadData(animNode.name));
    sc->Initialize(true);
    if (!animNode.skinName.empty())
        if (engine::Skeleton* s = sc->GetSkeleton()) s->SetSkin(std::string_view(animNode.skinName));
    if (!animNode.anim.empty()) PlayAnimNode(sa, animNode);
    ScaleAndFacing(sa, animNode);
    OnceOnComplete(sa->GetNode(), std::move(callback));
}

void PSpineCtr::SetByNode(Skel* sa, const AnimNode& animNode, EntryCb callback) {
    Show(sa, animNode, std::move(callback));
}

void PSpineCtr::SetByNode(Graphic* sa, const AnimNode& animNode, EntryCb callback) {
    Show(sa, animNode, std::move(callback));
}

// Hands the node back as a sign of success; null means it has no live animated skeleton and
// nothing was changed.
engine::Node* PSpineCtr::SetByNode(engine::Node* tr, const AnimNode& animNode, EntryCb callback) {
    engine::Component* c = AnimStateCpnt(tr);
    if (!c) return nullptr;
    Show(c, animNode, std::move(callback));
    return tr;
}

engine::Node* PSpineCtr::SetByNode(engine::Node* rootNode, const std::string& nodeName,
                                   const AnimNode& animNode, EntryCb callback) {
    if (!Live(rootNode)) return nullptr;
    engine::Node* n = EngineExt::GetNodeFromChild(rootNode, nodeName, nullptr, nullptr, true);
    return n ? SetByNode(n, animNode, std::move(callback)) : nullptr;
}

// Type 1 makes a mesh skeleton; any other value, 0 included, makes a UI one.
engine::Node* PSpineCtr::NewByNode(std::int32_t spineType, const AnimNode& animNode, EntryCb callback,
                                   engine::Node* parent) {
    return spineType == 1 ? NewByNode_Sa(animNode, std::move(callback), parent)
                          : NewByNode_Sg(animNode, std::move(callback), parent);
}

// The common tail of both NewByNode variants. It expects a component just added to its node and
// already given its data, and it does not check `c` for null.
engine::Node* PSpineCtr::Made(engine::Component* c, const AnimNode& animNode, EntryCb callback,
                              engine::Node* parent) {
    auto* sc = SkelCpnt(c);
    engine::Node* node = c->GetNode();
    if (Live(parent)) node->SetParent(parent, false);
    sc->updateWhenInvisible = engine::SkeletonInvisibleUpdate::Nothing;
    if (auto* g = dynamic_cast<Graphic*>(c)) g->allowMultipleCanvasRenderers = true;
    // Validity is tested just when an animation is asked for; without one the node is returned as
    // it is.
    if (!animNode.anim.empty()) {
        sc->Initialize(false);
        if (!sc->IsValid()) return nullptr;
        PlayAnimNode(c, animNode);
    }
    ScaleAndFacing(c, animNode);
    OnceOnComplete(node, std::move(callback));
    return node;
}

engine::Node* PSpineCtr::NewByNode_Sa(const AnimNode& animNode, EntryCb callback, engine::Node* parent) {
    auto data = LoadData(animNode.name);
    auto node = engine::Node::Create(animNode.name);
    auto sa = node->AddComponent<Skel>();
    sa->SetDataAsset(data);
    sa->Initialize(true);
    return Made(sa.get(), animNode, std::move(callback), parent);
}

engine::Node* PSpineCtr::NewByNode_Sg(const AnimNode& animNode, EntryCb callback, engine::Node* parent) {
    auto data = LoadData(animNode.name);
    // An empty `mat` selects the default material. If the load gives nothing, SetMaterial is
    // skipped below and the component keeps the material it came with.
    auto mat =
        Load<engine::Material>(animNode.mat.empty() ? "SkeletonGraphicDefault_Custom.mat" : animNode.mat);
    auto node = engine::Node::Create(animNode.name, Live(parent) ? parent : nullptr);
    auto sg = node->AddComponent<Graphic>();
    if (mat) sg->SetMaterial(mat);
    sg->SetDataAsset(data);
    sg->Initialize(true);
    return Made(sg.get(), animNode, std::move(callback), parent);
}

void PSpineCtr::ReloadDataAsset(Skel* sa) {
    if (Live(sa)) sa->Initialize(true);
}

void PSpineCtr::ReloadDataAsset(Graphic* sa) {
    if (Live(sa)) sa->Initialize(true);
}

// ---- skins and slots ----

void PSpineCtr::SetSkinByName(engine::Component* c, const std::string& skinName) {
    if (auto* sc = SkelCpnt(c))
        if (engine::Skeleton* s = sc->GetSkeleton()) {
            // An empty name takes the skin off by passing a null skin, instead of searching for a
            // skin with an empty name.
            if (skinName.empty())
                s->SetSkin(engine::SkeletonSkinPtr());
            else
                s->SetSkin(std::string_view(skinName));
        }
}

void PSpineCtr::SetSkinByName(engine::Node* t, const std::string& nodeName, const std::string& skinName) {
    SetSkinByName(AnyCpnt(t, nodeName), skinName);
}

bool PSpineCtr::ChangeSlotRes(engine::Component* c, const std::string& resName, const std::string& slotName,
                              const std::string& attachName, const std::string& skinName, bool force,
                              bool repack) {
    return ChangeSlotRes(c, std::vector<std::string>{resName}, std::vector<std::string>{slotName},
                         std::vector<std::string>{attachName}, skinName, force, repack);
}

namespace {

constexpr const char* kErr = "PSpineCtr.ChangeSlotRes Error:";

// Returns false so that a failing step can log and leave in one statement. Where a pointer is
// expected, the comma form drops the false and yields null.
bool Fail(const std::string& what, const std::string& name, const char* suffix) {
    PDebug::LogError(std::string(kErr) + what + name + suffix);
    return false;
}

}  // namespace

// Builds a skin called skinName by copying attachments of the default skin onto other images, one
// per entry of resNames, with the three lists matched by index. A false result means the skeleton
// still wears what it wore before.
bool PSpineCtr::ChangeSlotRes(engine::Component* c, const std::vector<std::string>& resNames,
                              const std::vector<std::string>& slotNames,
                              const std::vector<std::string>& attachNames, const std::string& skinName,
                              bool force, bool repack) {
    auto* sc = SkelCpnt(c);
    engine::Skeleton* skel = sc ? sc->GetSkeleton() : nullptr;
    if (!skel) return false;
    const engine::SkeletonRig& rig = *skel->Rig();
    // An empty name asks for the custom skin to be taken off and counts as success; the lists are
    // not read.
    if (skinName.empty()) {
        skel->SetSkin(engine::SkeletonSkinPtr());
        return true;
    }
    // Without `force`, a skin the rig already has under this name is used and the lists are
    // ignored, so a changed list needs `force` to take effect there.
    if (!force)
        if (auto existing = rig.FindSkin(skinName)) {
            skel->SetSkin(existing);
            return true;
        }
    // Everything is built aside first, so that a failing entry leaves the skeleton as it was.
    auto skin = std::make_shared<engine::SkeletonSkin>(skinName);
    const engine::SkeletonDataAssetPtr& data = sc->GetDataAsset();
    engine::SkeletonAtlasPtr atlas = data ? data->FirstAtlas() : nullptr;
    engine::MaterialPtr source = data ? data->PrimaryMaterial() : nullptr;
    const engine::SkeletonSkinPtr base = rig.DefaultSkinOrNull();
    // Ends up false as soon as one image comes from the atlas, and repacking is then left out even
    // if it was asked for.
    bool allSprites = true;
    // Copies an attachment onto a region of the skeleton's own atlas. The scale 0.01 equals 1 /
    // 100, the same as a sprite gets below with the fallback of 100 pixels per unit.
    auto regionClone = [&](const engine::SkeletonAttachment& a, const std::string& name, const char* find,
                           const char* clone) -> engine::SkeletonAttachmentPtr {
        engine::SkeletonRegionPtr region = atlas ? atlas->FindRegion(name) : nullptr;
        if (!region) return Fail(find, name, "失败"), nullptr;
        auto made = a.CloneOnto(region, 0.01f, false);
        if (!made) return Fail(clone, name, "失败"), nullptr;
        return made;
    };
    for (std::size_t i = 0; i < resNames.size(); ++i) {
        const std::string& res = resNames[i];
        // Shorter name lists than resource lists count as unknown slots and attachments.
        const std::string slotName = i < slotNames.size() ? slotNames[i] : std::string();
        const std::string attachName = i < attachNames.size() ? attachNames[i] : std::string();
        const int slot = rig.FindSlot(slotName);
        // The attachment to copy comes from the default skin, not from the one worn now, so
        // earlier changes do not add up. A rig without a default skin makes the entry fail.
        engine::SkeletonAttachmentPtr a = base && slot >= 0 ? base->GetAttachment(slot, attachName) : nullptr;
        if (!a) return Fail("找不到", attachName, "的attachment");
        engine::SkeletonAttachmentPtr made;
        // The first dot decides where the image comes from: "sword" is an atlas region, while
        // "sword.png" is tried as a sprite and, if none loads, as the region "sword".
        const auto dot = res.find('.');
        if (dot == std::string::npos) {
            allSprites = false;
            made = regionClone(*a, res, "FindRegion2 ", "GetRemappedClone2 atlasRegion ");
            if (!made) return false;
        } else if (auto sprite = Load<engine::Sprite>(res)) {
            const engine::Rect r = sprite->GetRect();
            // The pivot is turned from pixels into an offset from the centre, as a fraction of the
            // size: a 200x100 rect with pivot (50, 50) gives (-0.25, 0). An empty rect gives zero
            // instead of a division by zero.
            const engine::Vector2 shift =
                r.width > 0 && r.height > 0
                    ? engine::Vector2{sprite->Pivot().x / r.width - 0.5f, sprite->Pivot().y / r.height - 0.5f}
                    : engine::Vector2::zero;
            // At 50 pixels per unit the copy is scaled by 0.02; a value of zero or less falls back
            // to 100, which gives 0.01.
            const float ppu = sprite->PixelsPerUnit() > 0 ? sprite->PixelsPerUnit() : 100.0f;
            made = a->CloneOnto(engine::RegionOfSprite(*sprite), 1.0f / ppu, false, shift);
            if (!made) return Fail("GetRemappedClone spr ", res, "失败");
        } else {
            allSprites = false;
            made = regionClone(*a, res.substr(0, dot), "FindRegion1 ", "GetRemappedClone1 atlasRegion ");
            if (!made) return false;
        }
        // Stored under the original slot and attachment name, so that animations which switch to
        // that attachment by name find the replacement.
        skin->SetAttachment(slot, attachName, std::move(made));
    }
    // Must come before SetSkin, because Repack may exchange `skin` for the packed one.
    if (repack && allSprites) Repack(c, skin, base, source);
    skel->SetSkin(skin);
    ResetAnim(c, false);
    return true;
}

// Merges the default skin and the replacements into one texture and material. `skin` is passed by
// reference and exchanged only when packing succeeds, so on an early return the caller goes on
// with the unpacked skin.
void PSpineCtr::Repack(engine::Component* c, engine::SkeletonSkinPtr& skin,
                       const engine::SkeletonSkinPtr& base, const engine::MaterialPtr& source) {
    engine::SkeletonSkin combined("repacked skin");
    if (base) combined.AddSkin(*base);
    // Added after the default skin, so that a replacement overrides the default attachment of the
    // same slot and name.
    combined.AddSkin(*skin);
    engine::Node* node = c->GetNode();
    auto bdl = node->GetComponent<PNodeBdl>();
    if (!bdl) bdl = node->AddComponent<PNodeBdl>();
    if (!bdl) return;
    using Key = PNodeBdlBase::CustomDataKey;
    // The material and texture of the previous repack were generated for this node; they are
    // destroyed here, or they would pile up with each change of equipment or look.
    for (const std::string* key : {&Key::RepackedSkinMat, &Key::RepackedSkinAtlas}) {
        base::Value v;
        if (bdl->TryGetCustomData(*key, v, true))
            if (auto o = v.As<engine::Object>()) engine::DestroyImmediate(o.get());
    }
    engine::SkeletonRepack packed = engine::RepackSkin(combined, "repackedskin", source.get());
    combined.Clear();
    // Regions that do not fit one texture keep the skin unpacked.
    if (!packed.skin) return;
    // Stored under the two keys the loop above reads, so that the next repack on this node finds
    // these objects.
    bdl->SetCustomData(Key::RepackedSkinMat,
                       base::Value(std::static_pointer_cast<base::Object>(packed.material)));
    bdl->SetCustomData(Key::RepackedSkinAtlas,
                       base::Value(std::static_pointer_cast<base::Object>(packed.texture)));
    skin = packed.skin;
}

bool PSpineCtr::ChangeSlotRes(engine::Node* t, const std::string& nodeName, const std::string& resName,
                              const std::string& slotName, const std::string& attachName,
                              const std::string& skinName, bool force, bool repack) {
    // A null from AnyCpnt ends in false in the overload called here, so a child that is not found
    // needs no test.
    return ChangeSlotRes(AnyCpnt(t, nodeName), resName, slotName, attachName, skinName, force, repack);
}

bool PSpineCtr::ChangeSlotRes(engine::Node* t, const std::string& nodeName,
                              const std::vector<std::string>& resNames,
                              const std::vector<std::string>& slotNames,
                              const std::vector<std::string>& attachNames, const std::string& skinName,
                              bool force, bool repack) {
    return ChangeSlotRes(AnyCpnt(t, nodeName), resNames, slotNames, attachNames, skinName, force, repack);
}

// ---- looks ----

void PSpineCtr::SetGray(engine::Component* sa, float value) {
    if (!Live(sa)) return;
    // The UI kind changes its whole material, so `value` just picks a step: 0 or less restores the
    // data's primary material, 0.5 or 1 loads the gray one, 1.5 the ghost one. The mesh kinds
    // below pass `value` on to the shader as a number.
    if (auto* g = dynamic_cast<Graphic*>(sa)) {
        engine::MaterialPtr m;
        if (value <= 0) {
            if (const auto& data = g->GetDataAsset()) m = data->PrimaryMaterial();
        } else {
            m = Load<engine::Material>(value <= 1 ? "mat_spsg_gray.mat" : "mat_spsg_ghost.mat");
        }
        g->SetMaterial(m);
        return;
    }
    if (!dynamic_cast<Skel*>(sa) && !dynamic_cast<engine::AnimatorSkeleton*>(sa)) return;
    if (auto mr = sa->GetNode()->GetComponent<engine::MeshRenderer>()) {
        engine::ParameterBlock block;  // a fresh block: earlier values go
        block.SetFloat("_GrayPhase", value);
        mr->SetParameters(block);
    }
}

void PSpineCtr::SetGray(engine::Node* tr, const std::string& nodeName, float value) {
    SetGray(AnyCpnt(tr, nodeName), value);
}

void PSpineCtr::ChangeMat(Skel* sa, const std::string& mat, std::int32_t recover) {
    if (!Live(sa) || !sa->GetDataAsset()) return;
    // The override is set on this component and keyed by the primary material, which itself stays
    // unchanged. The same key is needed to remove the override again; a non-zero `recover` does
    // that and ignores `mat`.
    engine::MaterialPtr key = sa->GetDataAsset()->PrimaryMaterial();
    if (!key) return;
    if (recover != 0)
        sa->RemoveMaterialOverride(key);
    else
        sa->SetMaterialOverride(key, Load<engine::Material>(mat));
}

void PSpineCtr::SpineMix(engine::SkeletonState* animState, const std::string& beforeName,
                         const std::string& afterName, float time) {
    if (animState)
        if (engine::SkeletonMixTable* mixes = animState->MixTable())
            mixes->SetMix(beforeName, afterName, time);
}

// ---- playing ----

bool PSpineCtr::PlayAnimNode(engine::Component* sa, const AnimNode& animNode) {
    engine::SkeletonState* state = StateOf(sa);
    if (!state) return false;
    // The reset comes before the start, as it would otherwise wipe out the animation just begun.
    if (animNode.reset == 1) ResetAnim(sa, true);
    state->PlayAnimation(animNode.trackIndex, animNode.anim, animNode.loop == 1);
    // True says that there was a state to play on; unlike PlayAnim, the outcome of PlayAnimation
    // is not passed on.
    return true;
}

bool PSpineCtr::PlayAnimNode(engine::Node* tr, const AnimNode& animNode) {
    engine::Component* c = AnimStateCpnt(tr);
    return c && PlayAnimNode(c, animNode);
}

bool PSpineCtr::PlayAnim(engine::Node* tr, const std::string& nodeName, const std::string& anim, bool loop,
                         EntryCb callback, std::int32_t trackIndex, std::int32_t reset, float startTime) {
    if (!Live(tr)) return false;
    engine::Node* n =
        nodeName.empty() ? tr : EngineExt::GetNodeFromChild(tr, nodeName, nullptr, nullptr, true);
    // Both look-ups take null, so a child name that is not found ends in the false below.
    engine::Component* c = AnimStateCpnt(n);
    engine::SkeletonState* state = StateOf(c);
    if (!state) return false;
    if (reset == 1) ResetAnim(c, true);
    // Leaving here keeps an earlier Complete listener registered, since OnceOnComplete has not yet
    // replaced it.
    if (!state->PlayAnimation(trackIndex, anim, loop)) return false;
    // Attached before Advance, so that a completion reached by the jump can be reported: for
    // example, startTime 2 in an animation of 1.5 s.
    if (callback) OnceOnComplete(n, std::move(callback));
    // Zero, negative, infinite and NaN start times are ignored, and the animation begins at its
    // start.
    if (startTime > 0 && std::isfinite(startTime))
        if (auto* a = dynamic_cast<engine::AnimatedSkeleton*>(c)) a->Advance(startTime);
    return true;
}

// Stops a track by playing an empty animation on it, so that the pose fades out over mixDuration.
// The entry returned is that of the empty animation, not of the one stopped.
engine::SkeletonEntryPtr PSpineCtr::StopAnim(engine::Component* sa, std::int32_t trackIndex,
                                             float mixDuration) {
    engine::SkeletonState* state = StateOf(sa);
    return state ? state->PlayEmpty(trackIndex, mixDuration) : nullptr;
}

engine::SkeletonEntryPtr PSpineCtr::StopAnim(engine::Node* tr, std::int32_t trackIndex, float mixDuration) {
    return StopAnim(AnimStateCpnt(tr), trackIndex, mixDuration);
}

// ---- reading and tuning the state ----

bool PSpineCtr::CheckAnimDurning(engine::SkeletonState* state, const std::string& animName,
                                 std::int32_t trackId) {
    // Looks at the track's current entry and compares names; whether that animation has already
    // reached its end plays no part.
    if (!state) return false;
    auto e = state->Current(trackId);
    return e && e->Animation() && e->Animation()->name == animName;
}

std::optional<std::string> PSpineCtr::GetCurAnimName(engine::SkeletonState* state, std::int32_t trackId) {
    if (!state) return std::nullopt;
    auto e = state->Current(trackId);
    // An empty track gives nullopt, so a caller can tell it from an entry whose name is an empty
    // string.
    if (!e) return std::nullopt;
    return e->AnimationName();
}

void PSpineCtr::SetSpeedByName(engine::SkeletonState* anim, const std::string& name, float speed) {
    if (!anim) return;
    // The first track playing the animation is changed, and the search stops there. The speed is
    // put on that entry, not on the animation, so other skeletons are not affected.
    for (const auto& e : anim->Tracks())
        if (e && e->Animation() && e->Animation()->name == name) {
            e->timeScale = speed;
            return;
        }
}

void PSpineCtr::MixDuration(engine::SkeletonState* animState, std::int32_t trackIndex, float time) {
    if (!animState) return;
    // Changes just the entry now on the track, while SpineMix writes a time for a pair of
    // animation names into the mix table.
    if (auto e = animState->Current(trackIndex)) e->mixDuration = time;
}

bool PSpineCtr::PlayAnimGroup(engine::SkeletonState*, const AnimGroup&) {
    return true;
}

bool PSpineCtr::PlayAnimLine(engine::SkeletonState*, const AnimLine&) {
    return true;
}

// ---- events ----

std::uint32_t PSpineCtr::AddEvent(engine::Component* sa, const std::string& eventName, EventCb callback,
                                  bool unique) {
    // Tested first because StateOf gives null for a component that is not an AnimatedSkeleton,
    // which would end in 0 here.
    if (auto* sm = dynamic_cast<engine::AnimatorSkeleton*>(sa))
        return AddEvent(sm, eventName, std::move(callback), unique);
    engine::SkeletonState* state = StateOf(sa);
    if (!state || !state->Rig()) return 0;
    engine::SkeletonEventDataPtr data = state->Rig()->FindEvent(eventName);
    if (!data) return 0;
    auto reg = BindPNodeSpineBdl(sa->GetNode());
    if (!reg) return 0;
    // `unique` clears the registry's listeners for this event name, also those that other callers
    // added.
    if (unique) reg->RemoveCallbackAllEvt(eventName);
    const std::uint32_t id = reg->GetId();
    reg->AddCallbackEvt(
        id, eventName,
        [data, callback = std::move(callback)](engine::SkeletonEntryPtr e, engine::SkeletonEvent ev) {
            if (callback && ev.data == data) callback(std::move(e), std::move(ev));
        });
    return id;
}

// The id returned belongs to the component's OnEvent list and not to a PNodeSpineBdl, so it has to
// be removed there.
std::uint32_t PSpineCtr::AddEvent(engine::AnimatorSkeleton* sm, const std::string& eventName,
                                  EventCb callback, bool unique) {
    engine::Skeleton* s = Live(sm) ? sm->GetSkeleton() : nullptr;
    engine::SkeletonEventDataPtr data = s ? s->Rig()->FindEvent(eventName) : nullptr;
    if (!data) return 0;
    // What the facade attached per skeleton and event name, so that `unique` can take it off.
    struct Attached {
        std::weak_ptr<engine::Component> cpnt;
        std::string name;
        std::uint32_t id;
    };
    // One list shared by all skeletons and used without a lock, so calls must stay on one thread.
    static std::vector<Attached> attached;
    // Clearing out dead skeletons on each call keeps the list from growing. The expired test comes
    // first, so the lock after it does not yield null.
    std::erase_if(attached, [](const Attached& a) { return a.cpnt.expired() || !a.cpnt.lock()->IsLive(); });
    // The predicate detaches the handler and drops its entry together, which keeps list and
    // component in step. Handlers put on OnEvent by other code are not in the list and stay.
    if (unique)
        std::erase_if(attached, [&](const Attached& a) {
            if (a.cpnt.lock().get() != sm || a.name != eventName) return false;
            sm->OnEvent().Remove(a.id);
            return true;
        });
    const std::uint32_t id =
        sm->OnEvent().Add([data, callback = std::move(callback)](engine::SkeletonEvent ev) {
            // There is no track entry to give for this kind of skeleton, so the callback must be
            // ready for a null one.
            if (callback && ev.data == data) callback(nullptr, std::move(ev));
        });
    // Kept as a weak pointer, so the list does not prolong the skeleton's life; shared_from_this
    // needs a component that is owned by a shared pointer.
    attached.push_back({std::static_pointer_cast<engine::Component>(sm->shared_from_this()), eventName, id});
    return id;
}

std::uint32_t PSpineCtr::AddEvent(engine::Node* obj, const std::string& eventName, EventCb callback,
                                  bool unique) {
    return AddEvent(AnimStateCpnt(obj), eventName, std::move(callback), unique);
}

}  // namespace PModule
