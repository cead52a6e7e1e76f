#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonAtlas.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/anim/SkeletonRig.h"
#include "engine/anim/SkeletonState.h"
#include "engine/object/Component.h"
#include "engine/object/Signal.h"
#include "engine/render/Mesh.h"

namespace engine {

class Node;

// A posed instance of a rig: bones with their place in the parent's space and in the
// skeleton's space, slots with their colour and attachment, a skin over the rig's default
// skin, a scale and a colour.
class Skeleton : public base::Object {
public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // in the parent's space
        // Skeleton space: x' = a·x + b·y + worldX, y' = c·x + d·y + worldY.
        float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    };
    struct Slot {
        Color color = Color::white;
        SkeletonAttachmentPtr attachment;
    };

    explicit Skeleton(SkeletonRigPtr rig);
    const SkeletonRigPtr& Rig() const { return rig_; }

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    float scaleX = 1, scaleY = 1;
    Color color = Color::white;

    // ---- skins ----
    const SkeletonSkinPtr& Skin() const { return skin_; }
    // Null: the default skin alone. Skins are read when set. Slots that show an attachment of the old skin
    // switch to the new skin's attachment of that name (none when it has none); the others keep theirs.
    void SetSkin(SkeletonSkinPtr skin);
    // False (nothing changes) for a skin the rig does not have; "" or "default" sets the default.
    bool SetSkin(std::string_view name);
    // The skin's attachment, else the default skin's.
    SkeletonAttachmentPtr GetAttachment(int slot, std::string_view name) const;
    // False when the slot is unknown or neither skin has the attachment; "" clears the slot.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    // ---- pose ----
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Poses the values the animation keys at `time` (the others stay).
    void ApplyAnimation(const SkeletonAnimation& a, float time);
    // Bone places in skeleton space from their local places, parents first.
    void UpdateWorldTransform();

    // The attachments in draw order as triangles in skeleton space: colour = attachment ×
    // slot × skeleton colour × `tint`, texture coordinates on their page, a part per run of
    // one page. Positions are multiplied by `unitScale`.
    void BuildMesh(VertexList& out, Color tint = Color::white, float unitScale = 1) const;

private:
    SkeletonRigPtr rig_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    SkeletonSkinPtr skin_;
    std::vector<SkeletonAttachmentPtr> setup_;  // each slot's setup attachment under the skin
    void CacheSetup();
};
using SkeletonPtr = std::shared_ptr<Skeleton>;

// Poses the values an animation keys at `t` over the bones and slots given (those it does not
// key stay): rotation and translation add to the setup pose, scale multiplies it, colours and
// attachments replace.
void PoseAnimation(const SkeletonAnimation& a, float t, const Skeleton& skeleton,
                   std::vector<Skeleton::Bone>& bones, std::vector<Skeleton::Slot>& slots);

// What skeletons do while nothing shows them (this renderer culls nothing, so it is kept for
// callers that set it).
enum class SkeletonInvisibleUpdate { Nothing = 0, OnlyAnimation = 1, Full = 2 };

// What every skeleton component shares: its data asset or rig, the skeleton made from it, the
// skeleton's colour.
class SkeletonComponent : public SkeletonColorTarget {
public:
    const SkeletonDataAssetPtr& GetDataAsset() const { return dataAsset_; }
    // Takes effect at the next Initialize.
    void SetDataAsset(SkeletonDataAssetPtr asset) { dataAsset_ = std::move(asset); }
    // Makes the skeleton (and the animation state of the kinds that have one) from the data
    // asset: always with `overwrite`, else only when there is none yet. False when there is no
    // data asset or its rig cannot be loaded; the old skeleton is then dropped.
    bool Initialize(bool overwrite);
    // A new rig (without a data asset): a new skeleton and animation state.
    void SetRig(SkeletonRigPtr rig);
    const SkeletonRigPtr& GetRig() const { return rig_; }
    bool IsValid() const { return skeleton_ != nullptr; }
    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    const SkeletonPtr& SharedSkeleton() const { return skeleton_; }

    // The skeleton's colour (kept when a new skeleton is made).
    Color GetSkeletonColor() const override { return skeleton_ ? skeleton_->color : color_; }
    void SetSkeletonColor(Color c) override;

    SkeletonInvisibleUpdate updateWhenInvisible = SkeletonInvisibleUpdate::Full;

protected:
    virtual bool OwnsState() const { return true; }
    virtual void OnSkeletonMade() {}
    SkeletonStatePtr state_;

private:
    void Make(SkeletonRigPtr rig);
    SkeletonDataAssetPtr dataAsset_;
    SkeletonRigPtr rig_;
    SkeletonPtr skeleton_;
    Color color_ = Color::white;
};

// The skeleton components with an animation state of their own (world and UI skeletons).
class AnimatedSkeleton : public SkeletonComponent {
public:
    // Null until the component has a rig.
    const SkeletonStatePtr& AnimationState() const { return state_; }
    // Clears every track (with `clearTracks`), puts the bones (likewise) and the slots into
    // the setup pose and applies the state to the skeleton.
    void ResetPose(bool clearTracks);
    // Advances the state by `dt`, applies it and updates the bones' places.
    void Advance(float dt);
};

// A skeleton in the world, drawn by its node's mesh renderer (one is added when the node has
// none): the renderer's material (or the atlas's) with the override of that material when one
// is set, the renderer's parameters, each attachment with its page. It advances its animation
// state each frame by the scaled frame time.
class WorldSkeleton : public Component, public AnimatedSkeleton {
public:
    // A new node named `name` with a world skeleton on the data asset, initialised (null when
    // the asset's rig cannot be loaded; the node stays).
    static std::shared_ptr<WorldSkeleton> NewNode(const std::string& name, SkeletonDataAssetPtr asset);

    // Materials drawn in place of others.
    void SetMaterialOverride(const MaterialPtr& original, MaterialPtr replacement);
    void RemoveMaterialOverride(const MaterialPtr& original);
    MaterialPtr GetMaterialOverride(const MaterialPtr& original) const;
    // The material drawn: the mesh renderer's, else the atlas's, then its override.
    MaterialPtr DrawnMaterial() const;
    // World units per skeleton unit.
    float unitScale = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::map<const Material*, std::pair<std::weak_ptr<Material>, MaterialPtr>> overrides_;
};

// A skeleton posed by its node's animator: the animation named as the animator's current clip
// (else its state) on layer 0, at the animator's normalised time; no animation state of its
// own. User events of that animation fire as the pose passes their keys. Drawn like a world
// skeleton.
class AnimatorSkeleton : public Component, public SkeletonComponent {
public:
    // Back to the setup pose; the next update poses from the animator again.
    void ClearState();
    // Poses from the animator now.
    void UpdateOnce();
    Signal<SkeletonEvent>& OnEvent() { return events_; }
    float unitScale = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    bool OwnsState() const override { return false; }

private:
    std::string posedAnimation_;
    float posedTime_ = -1;
    Signal<SkeletonEvent> events_;
};

}  // namespace engine
