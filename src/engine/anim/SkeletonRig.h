#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bind.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A named event a skeleton's animations can carry, with its default values.
struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};
using SkeletonEventDataPtr = std::shared_ptr<const SkeletonEventData>;

// An event as it fires: its data (compare it to tell events apart) and the time of its key.
struct SkeletonEvent : base::Object {
    SkeletonEvent() = default;
    SkeletonEvent(SkeletonEventDataPtr d, float t) : data(std::move(d)), time(t) {}
    SkeletonEventDataPtr data;
    float time = 0;
};

// A bone of the setup pose: its parent (-1 for a root; parents always come before their
// children) and its place in the parent's space (rotation in degrees, counter-clockwise).
struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A slot: the bone it hangs on, its setup colour and attachment. Slots draw in list order.
struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    Color color = Color::white;
    std::string attachment;  // empty: none
};

// A rectangle of a texture page that attachments draw: pixels from the page's bottom-left
// corner.
struct SkeletonRegion {
    std::string name;
    TexturePtr page;
    int pageIndex = 0;
    PixelRect rect;
    // Texture coordinates of the rectangle's corners (u0, v0) bottom left, (u1, v1) top right,
    // worked out when the region is made.
    Vector4 uv;
    const Vector4& Uv() const { return uv; }
    static std::shared_ptr<const SkeletonRegion> Make(std::string name, TexturePtr page, int pageIndex,
                                                      PixelRect rect);
};
using SkeletonRegionPtr = std::shared_ptr<const SkeletonRegion>;

enum class AttachmentKind { Region = 0, Mesh = 1 };

// What a slot shows: a quad (region) or a mesh, in the space of the slot's bone. `uvs` lie
// within the region (0 to 1 across it) and are turned into page coordinates when drawn, so a
// mesh keeps its shape when it is remapped onto another region.
class SkeletonAttachment {
public:
    std::string name;
    AttachmentKind kind = AttachmentKind::Region;
    std::string regionName;  // the atlas region it draws (its name when not given)
    SkeletonRegionPtr region;
    Color color = Color::white;
    // Region: placement of the quad's centre, its rotation, scale and size in skeleton units.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Mesh: corners in bone space, their region coordinates and the triangles over them.
    std::vector<Vector2> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    // Whether it draws anything: it has a region whose page has pixels.
    bool HasMaterial() const { return region && region->page && region->page->Width() > 0; }
    // Corners in bone space (four for a region: bottom left, top left, top right, bottom right).
    void LocalCorners(std::vector<Vector2>& out) const;
    // Region coordinates of those corners.
    void RegionUvs(std::vector<Vector2>& out) const;
    // Triangles over the corners.
    void Triangles(std::vector<int>& out) const;

    // A copy drawing `to` instead: a mesh keeps its shape and region coordinates (shifted by
    // `uvShift`); a region takes the new rectangle's pixel size × `scale` (its own size × its
    // scale when `keepSize`). Null for a null or empty region.
    std::shared_ptr<SkeletonAttachment> CloneOnto(SkeletonRegionPtr to, float scale, bool keepSize,
                                                  Vector2 uvShift = Vector2::zero) const;
};
using SkeletonAttachmentPtr = std::shared_ptr<const SkeletonAttachment>;

// Attachments by (slot index, attachment name).
class SkeletonSkin {
public:
    explicit SkeletonSkin(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetAttachment(int slot, std::string_view name, SkeletonAttachmentPtr a);
    SkeletonAttachmentPtr GetAttachment(int slot, std::string_view name) const;
    // Puts every attachment of `other` into this skin, replacing those under the same key.
    void AddSkin(const SkeletonSkin& other);
    void Clear() { entries_.clear(); }
    struct Entry {
        int slot = 0;
        std::string name;
        SkeletonAttachmentPtr attachment;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::string name_;
    std::vector<Entry> entries_;
};
using SkeletonSkinPtr = std::shared_ptr<SkeletonSkin>;

// Keys of a timeline: linear towards the next key unless stepped (held until it).
struct SkeletonKey {
    float time = 0;
    float a = 0, b = 0;  // angle; or x and y
    bool stepped = false;
};
struct SkeletonColorKey {
    float time = 0;
    Color color = Color::white;
    bool stepped = false;
};
struct SkeletonAttachmentKey {
    float time = 0;
    std::string name;  // empty: none
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonKey> rotate, translate, scale;
};
struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> attachment;
    std::vector<SkeletonColorKey> color;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEvent> timeline;  // user events, in time order
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

// Seconds over which one animation gives way to the next.
class SkeletonMixTable {
public:
    float defaultMix = 0;
    // The pair's time, or the default mix when no pair is set.
    float GetMix(std::string_view from, std::string_view to) const;
    // Negative or non-finite times count as 0.
    void SetMix(std::string_view from, std::string_view to, float seconds);

private:
    struct Mix {
        std::string from, to;
        float seconds = 0;
    };
    std::vector<Mix> mixes_;
};

// Limits a skeleton file is held to.
struct SkeletonLimits {
    static constexpr int kMaxBones = 1024;
    static constexpr int kMaxSlots = 1024;
    static constexpr int kMaxDepth = 128;
    static constexpr int kMaxAnimations = 1024;
    static constexpr int kMaxSkins = 256;
    static constexpr int kMaxKeys = 100000;         // per animation
    static constexpr int kMaxMeshVertices = 16384;  // per mesh
    static constexpr float kMaxTime = 1e6f;         // seconds
};

// What a skeleton is made of and can play: bones, slots, skins, events, animations and the mix
// times between animations.
class SkeletonRig {
public:
    SkeletonEventDataPtr DefineEvent(std::string name);
    // A new animation, or the one of that name with its duration replaced.
    SkeletonAnimation& DefineAnimation(std::string name, float duration);
    // Keys the event at `time` of the animation; false when either is unknown.
    bool AddKey(std::string_view animation, float time, std::string_view event);

    const SkeletonAnimation* FindAnimation(std::string_view name) const;
    SkeletonEventDataPtr FindEvent(std::string_view name) const;
    const std::deque<SkeletonAnimation>& Animations() const { return animations_; }

    // ---- bones, slots, skins ----
    // -1 when the parent is unknown or the bone would exceed the limits; parents come first.
    int AddBone(SkeletonBoneData bone);
    // -1 for an unknown bone.
    int AddSlot(SkeletonSlotData slot);
    const std::vector<SkeletonBoneData>& Bones() const { return bones_; }
    const std::vector<SkeletonSlotData>& Slots() const { return slots_; }
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    // The skin named "default", made on first use.
    const SkeletonSkinPtr& DefaultSkin();
    SkeletonSkinPtr DefaultSkinOrNull() const { return defaultSkin_; }
    SkeletonSkinPtr AddSkin(std::string name);
    SkeletonSkinPtr FindSkin(std::string_view name) const;
    const std::vector<SkeletonSkinPtr>& Skins() const { return skins_; }

    // ---- mixing ----
    // Shared by every skeleton and state of this rig, and changeable through a const rig.
    const std::shared_ptr<SkeletonMixTable>& MixTable() const { return mixes_; }

    // Reads a skeleton file (JSON, see docs/architecture.md); null with the reason in `error`.
    static std::shared_ptr<SkeletonRig> Read(std::string_view bytes, std::string& error);
    // The atlas keys the file names, in order.
    const std::vector<std::string>& AtlasNames() const { return atlasNames_; }
    std::vector<std::string>& MutableAtlasNames() { return atlasNames_; }

private:
    std::vector<std::shared_ptr<SkeletonEventData>> events_;
    std::deque<SkeletonAnimation> animations_;  // stable addresses: entries point at them
    std::vector<SkeletonBoneData> bones_;
    std::vector<int> depth_;
    std::vector<SkeletonSlotData> slots_;
    std::vector<SkeletonSkinPtr> skins_;
    SkeletonSkinPtr defaultSkin_;
    std::shared_ptr<SkeletonMixTable> mixes_ = std::make_shared<SkeletonMixTable>();
    std::vector<std::string> atlasNames_;
};
using SkeletonRigPtr = std::shared_ptr<const SkeletonRig>;

}  // namespace engine

namespace base {
template <>
struct Conv<engine::SkeletonEvent> : CopiedRecordConv<engine::SkeletonEvent> {};
}  // namespace base
