/*
 * Poses flat skeletons and turns them into textured meshes. A Skeleton holds the changing bones
 * and slots of a rig; a component sets their local values, then UpdateWorldTransform derives the
 * bone matrices BuildMesh reads, so that order has to be kept. AnimatedSkeleton takes its pose
 * from a SkeletonState, AnimatorSkeleton from the node's Animator. While enabled, WorldSkeleton
 * and AnimatorSkeleton are registered with the SkeletonDrawing service, which collects them for a
 * camera and builds their meshes at draw time.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"

namespace engine {

// ---- skeleton ----

Skeleton::Skeleton(SkeletonRigPtr rig) : rig_(std::move(rig)) {
    if (!rig_) return;
    bones_.resize(rig_->Bones().size());
    slots_.resize(rig_->Slots().size());
    // The cache comes first because the setup pose copies attachments from it; the world transform
    // comes last because it reads the posed bones.
    CacheSetup();
    SetToSetupPose();
    UpdateWorldTransform();
}

Skeleton::Bone* Skeleton::FindBone(std::string_view name) {
    const int i = rig_ ? rig_->FindBone(name) : -1;
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Skeleton::Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = rig_ ? rig_->FindSlot(name) : -1;
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

// Looks in the chosen skin, then in the rig's default one, so a skin needs to hold just the
// attachments it changes. A name in neither gives null.
SkeletonAttachmentPtr Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (name.empty() || !rig_) return nullptr;
    if (skin_)
        if (auto a = skin_->GetAttachment(slot, name)) return a;
    auto def = rig_->DefaultSkinOrNull();
    return def ? def->GetAttachment(slot, name) : nullptr;
}

// Resolves the setup attachments by name once, so that resetting the slots needs no lookups. The
// result depends on skin_, so a change of skin has to run this again.
void Skeleton::CacheSetup() {
    setup_.assign(slots_.size(), nullptr);
    if (!rig_) return;
    const auto& data = rig_->Slots();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        setup_[i] = GetAttachment(static_cast<int>(i), data[i].attachment);
}

// Changes the skin under the current pose: a filled slot looks up its attachment's name again and
// becomes empty if neither skin has it, while empty slots stay empty. Bones and colours are not
// touched.
void Skeleton::SetSkin(SkeletonSkinPtr skin) {
    skin_ = std::move(skin);
    CacheSetup();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].attachment)
            slots_[i].attachment = GetAttachment(static_cast<int>(i), slots_[i].attachment->name);
}

bool Skeleton::SetSkin(std::string_view name) {
    if (!rig_) return false;
    // The default skin is stored as no skin, since GetAttachment falls back to it anyway.
    if (name.empty() || name == "default") {
        SetSkin(SkeletonSkinPtr{});
        return true;
    }
    auto s = rig_->FindSkin(name);
    if (!s) return false;
    SetSkin(std::move(s));
    return true;
}

// An empty attachment name empties the slot and counts as success; an unknown one returns false
// and leaves the slot as it was.
bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    const int i = rig_ ? rig_->FindSlot(slot) : -1;
    if (i < 0) return false;
    if (attachment.empty()) {
        slots_[static_cast<std::size_t>(i)].attachment = nullptr;
        return true;
    }
    auto a = GetAttachment(i, attachment);
    if (!a) return false;
    slots_[static_cast<std::size_t>(i)].attachment = std::move(a);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    if (!rig_) return;
    const auto& data = rig_->Bones();
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        b.x = data[i].x;
        b.y = data[i].y;
        b.rotation = data[i].rotation;
        b.scaleX = data[i].scaleX;
        b.scaleY = data[i].scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    if (!rig_) return;
    const auto& data = rig_->Slots();
    if (setup_.size() != slots_.size()) CacheSetup();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data[i].color;
        // Compared first: most frames leave it as it was, and a copy costs two atomic counts.
        if (slots_[i].attachment != setup_[i]) slots_[i].attachment = setup_[i];
    }
}

// Changes local values only, so UpdateWorldTransform has to follow before drawing. A time that is
// not finite leaves the pose alone.
void Skeleton::ApplyAnimation(const SkeletonAnimation& a, float time) {
    if (rig_ && std::isfinite(time)) PoseAnimation(a, time, *this, bones_, slots_);
}

// Derives each bone's world matrix and place from its local values. A child reads its parent's
// result from this same pass, so the rig must list parents before children; otherwise the child
// would follow the parent's previous pose.
void Skeleton::UpdateWorldTransform() {
    if (!rig_) return;
    const auto& data = rig_->Bones();
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        const float r = b.rotation * Scalar::RadiansPerDegree, cs = std::cos(r), sn = std::sin(r);
        // Scale first, then rotation: rotation 90, scaleX 2 and scaleY 1 give la 0, lb -1, lc 2,
        // ld 0, so the bone's point (1, 0) lands on (0, 2).
        const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        const int p = data[i].parent;
        // Roots alone apply the skeleton's own scale; the other bones inherit it through their
        // parent. A scaleX of -1 thus mirrors the whole figure.
        if (p < 0) {
            b.a = la * scaleX;
            b.b = lb * scaleX;
            b.c = lc * scaleY;
            b.d = ld * scaleY;
            b.worldX = b.x * scaleX;
            b.worldY = b.y * scaleY;
            continue;
        }
        const Bone& q = bones_[static_cast<std::size_t>(p)];
        b.a = q.a * la + q.b * lc;
        b.b = q.a * lb + q.b * ld;
        b.c = q.c * la + q.d * lc;
        b.d = q.c * lb + q.d * ld;
        b.worldX = q.a * b.x + q.b * b.y + q.worldX;
        b.worldY = q.c * b.x + q.d * b.y + q.worldY;
    }
}

// Adds the visible slots in slot order and joins neighbours on the same atlas page into one part.
// Pages A, A, B, A give three parts, since joining the last to the first would break the slot
// order.
void Skeleton::BuildMesh(VertexList& out, Color tint, float unitScale) const {
    out.Clear();
    if (!rig_) return;
    const auto& data = rig_->Slots();
    const Texture* runPage = nullptr;
    int runStart = 0;
    AnyTexturePtr runTexture;
    auto closeRun = [&] {
        if (runTexture && out.IndexCount() > runStart)
            out.AddPart(runTexture, runStart, out.IndexCount() - runStart);
    };
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SkeletonAttachment* a = slots_[i].attachment.get();
        if (!a || !a->HasMaterial()) continue;
        const bool quad = a->kind == AttachmentKind::Region;
        // Slots skipped here do not end the run, so equal pages on either side of one still share
        // a part.
        if (!quad && (a->vertices.empty() || a->triangles.empty())) continue;
        const Bone& b = bones_[static_cast<std::size_t>(data[i].bone)];
        const SkeletonRegion& region = *a->region;
        if (region.page.get() != runPage) {
            // Has to come before runTexture and runStart change, as it adds the part from their
            // old values.
            closeRun();
            runPage = region.page.get();
            runTexture = region.page;
            runStart = out.IndexCount();
        }
        const Vector4 uv = region.Uv();
        const Color lit = a->color * slots_[i].color * color * tint;
        // Not-a-number counts as 0.
        auto byte = [](float v) {
            // Clamps, then rounds to the nearest: 0.5 becomes 128 and 1.7 becomes 255.
            return static_cast<std::uint8_t>((v > 0 ? (v < 1 ? v : 1.0f) : 0.0f) * 255.0f + 0.5f);
        };
        const Rgba8 c(byte(lit.r), byte(lit.g), byte(lit.b), byte(lit.a));
        // An attachment's own indexes start at 0; adding first shifts them to where its vertices
        // begin in the shared list.
        const int first = out.VertexCount();
        // The bone's place and the unit scale in one affine map.
        const float m00 = b.a * unitScale, m01 = b.b * unitScale, m10 = b.c * unitScale,
                    m11 = b.d * unitScale;
        const float tx = b.worldX * unitScale, ty = b.worldY * unitScale;
        const float du = uv.z - uv.x, dv = uv.w - uv.y;
        // Takes u and v from 0 to 1 within the region and maps them to its part of the page: with
        // uv.x 0.25 and uv.z 0.75, a u of 0.5 gives 0.5.
        auto vertex = [&](float x, float y, float u, float v) {
            return MeshVertex{
                {m00 * x + m01 * y + tx, m10 * x + m11 * y + ty, 0}, c, {uv.x + du * u, uv.y + dv * v}};
        };
        if (quad) {
            // Corners bottom left, top left, top right, bottom right.
            const float hw = a->width * a->scaleX * 0.5f, hh = a->height * a->scaleY * 0.5f;
            float cs = 1, sn = 0;
            if (a->rotation != 0) {
                const float r = a->rotation * Scalar::RadiansPerDegree;
                cs = std::cos(r);
                sn = std::sin(r);
            }
            // With width 4, height 2, scale 1 and 90 degrees, (ex, ey) is (0, 2) and (fx, fy) is
            // (-1, 0), so the first corner lies at (x + 1, y - 2).
            const float ex = hw * cs, ey = hw * sn, fx = -hh * sn, fy = hh * cs;  // half axes
            out.AddVertex(vertex(a->x - ex - fx, a->y - ey - fy, 0, 0));
            out.AddVertex(vertex(a->x - ex + fx, a->y - ey + fy, 0, 1));
            out.AddVertex(vertex(a->x + ex + fx, a->y + ey + fy, 1, 1));
            out.AddVertex(vertex(a->x + ex - fx, a->y + ey - fy, 1, 0));
            out.AddTriangle(first, first + 1, first + 2);
            out.AddTriangle(first + 2, first + 3, first);
            continue;
        }
        for (std::size_t k = 0; k < a->vertices.size(); ++k) {
            const Vector2 t = k < a->uvs.size() ? a->uvs[k] : Vector2::zero;
            out.AddVertex(vertex(a->vertices[k].x, a->vertices[k].y, t.x, t.y));
        }
        // One or two indexes left over at the end form no triangle and are ignored.
        for (std::size_t k = 0; k + 2 < a->triangles.size(); k += 3)
            out.AddTriangle(first + a->triangles[k], first + a->triangles[k + 1],
                            first + a->triangles[k + 2]);
    }
    // No page change follows the last run, so it is closed here.
    closeRun();
}

// ---- components ----

void SkeletonComponent::SetSkeletonColor(Color c) {
    // Kept here as well, so that a skeleton made later gets the same colour.
    color_ = c;
    if (skeleton_) skeleton_->color = c;
}

// Builds a fresh skeleton in its setup pose: skin, attachments and pose of the former one are
// lost, and color_ is put back. A state this component does not own is left alone.
void SkeletonComponent::Make(SkeletonRigPtr rig) {
    rig_ = std::move(rig);
    if (!rig_) {
        skeleton_ = nullptr;
        if (OwnsState()) state_ = nullptr;
        return;
    }
    skeleton_ = std::make_shared<Skeleton>(rig_);
    skeleton_->color = color_;
    if (OwnsState()) {
        // The state object stays, so that handlers attached to it keep hearing it.
        if (state_)
            state_->SetRig(rig_);
        else
            state_ = std::make_shared<SkeletonState>(rig_);
    }
    OnSkeletonMade();
}

void SkeletonComponent::SetRig(SkeletonRigPtr rig) {
    Make(std::move(rig));
}

// Without overwrite an existing skeleton is kept, even if the data asset has another rig by now.
// Returns whether there is a skeleton afterwards.
bool SkeletonComponent::Initialize(bool overwrite) {
    if (!overwrite && skeleton_) return true;
    SkeletonRigPtr rig = dataAsset_ ? dataAsset_->GetRig() : nullptr;
    if (!rig) {
        rig_ = nullptr;
        skeleton_ = nullptr;
        // The state stays (with its handlers) but plays nothing until a rig comes.
        if (state_ && OwnsState()) state_->SetRig(nullptr);
        // The hook also runs when no skeleton could be made, so an override has to cope with
        // having none.
        OnSkeletonMade();
        return false;
    }
    Make(std::move(rig));
    return true;
}

// Slots go back to the setup pose in both cases, bones only when the tracks are cleared. The state
// is then applied on top, so tracks left playing still shape the pose.
void AnimatedSkeleton::ResetPose(bool clearTracks) {
    if (clearTracks && state_) state_->StopAll();
    Skeleton* s = GetSkeleton();
    if (!s) return;
    if (clearTracks) s->SetBonesToSetupPose();
    s->SetSlotsToSetupPose();
    if (state_) state_->Apply(*s);
    s->UpdateWorldTransform();
}

void AnimatedSkeleton::Advance(float dt) {
    // The local copy keeps the state alive should a handler replace state_ during Update. The
    // skeleton is fetched after Update so that one swapped meanwhile is the one posed.
    if (auto st = state_) {
        st->Update(dt);
        if (Skeleton* s = GetSkeleton()) {
            st->Apply(*s);
            s->UpdateWorldTransform();
        }
    }
}

// ---- drawing ----

// Draws the world and animator-driven skeletons through their nodes' mesh renderers (an
// engine service).
class SkeletonDrawing final : public DrawSource {
public:
    // The pointers are borrowed from the registered component, which must remove its entry before
    // it goes. unitScale is held by address so that a later change shows at the next draw.
    struct Item {
        Component* component;
        SkeletonComponent* skeleton;
        float* unitScale;
        std::function<MaterialPtr()> material;
    };

    explicit SkeletonDrawing(Engine& engine) : renderer_(engine.Service<Renderer>()) {
        renderer_.AddSource(this);
    }
    ~SkeletonDrawing() override { renderer_.RemoveSource(this); }

    void Add(Item item) {
        // Registering a component again replaces its entry, so it is not drawn twice.
        Remove(item.component);
        items_.push_back(std::move(item));
    }
    void Remove(const Component* c) {
        std::erase_if(items_, [c](const Item& i) { return i.component == c; });
    }

    void CollectForCamera(const Camera& cam, std::vector<DrawItem>& out) override {
        for (const Item& i : items_) {
            const Node* n = i.component->GetNode();
            auto r = n ? n->GetComponent<MeshRenderer>() : nullptr;
            if (!n || !i.component->IsActiveAndEnabled() || !r || !r->IsActiveAndEnabled() ||
                !i.skeleton->IsValid() || !Camera::SeesLayer(cam, n->GetLayer()))
                continue;
            // The draw item keeps the address of an element of items_, so the list must not change
            // between collecting and drawing.
            out.push_back({this, &i, 0, Camera::DepthOf(cam, n->GetPosition())});
        }
    }

    void Draw(const DrawItem& item, DrawView& view) override {
        const Item& i = *static_cast<const Item*>(item.what);
        const Node* n = i.component->GetNode();
        auto r = n->GetComponent<MeshRenderer>();
        // The buffer is shared by the skeletons drawn here and cleared by BuildMesh, so its
        // content lasts only until the next Draw.
        i.skeleton->GetSkeleton()->BuildMesh(mesh_, Color::white, *i.unitScale);
        // Asked for at draw time, so a changed material or override takes effect without
        // registering again.
        MaterialPtr mat = i.material();
        RasterState state;
        if (r && !r->GetParameters().Empty()) state.parameters = &r->GetParameters();
        view.DrawMesh(n->LocalToWorldMatrix(), mesh_, nullptr, mat.get(), state);
    }

private:
    Renderer& renderer_;
    std::vector<Item> items_;
    VertexList mesh_;
};

namespace {

void EnsureRenderer(Node* n) {
    if (n && !n->GetComponent<MeshRenderer>()) n->AddComponent<MeshRenderer>();
}

}  // namespace

std::shared_ptr<WorldSkeleton> WorldSkeleton::NewNode(const std::string& name, SkeletonDataAssetPtr asset) {
    auto node = Node::Create(name);
    auto s = node->AddComponent<WorldSkeleton>();
    if (!s) return nullptr;
    s->SetDataAsset(std::move(asset));
    if (!s->Initialize(true)) return nullptr;
    // The asset's material is just a default; one the renderer already holds is kept.
    if (auto r = node->GetComponent<MeshRenderer>(); r && !r->GetSharedMaterial())
        r->SetSharedMaterial(s->GetDataAsset()->PrimaryMaterial());
    return s;
}

void WorldSkeleton::SetMaterialOverride(const MaterialPtr& original, MaterialPtr replacement) {
    if (!original) return;
    // The key is a bare address, which a later material could reuse. The original kept beside it
    // lets GetMaterialOverride see that it has expired and ignore the entry.
    overrides_[original.get()] = {original, std::move(replacement)};
}

void WorldSkeleton::RemoveMaterialOverride(const MaterialPtr& original) {
    if (original) overrides_.erase(original.get());
}

MaterialPtr WorldSkeleton::GetMaterialOverride(const MaterialPtr& original) const {
    if (!original) return nullptr;
    auto it = overrides_.find(original.get());
    return it != overrides_.end() && !it->second.first.expired() ? it->second.second : nullptr;
}

// Takes the renderer's material, or the asset's primary one if there is none, and then looks for
// an override of it. An override of the primary material comes next and wins even over a different
// material on the renderer. A null replacement counts as no override.
MaterialPtr WorldSkeleton::DrawnMaterial() const {
    const Node* n = GetNode();
    auto r = n ? n->GetComponent<MeshRenderer>() : nullptr;
    MaterialPtr m = r ? r->GetSharedMaterial() : nullptr;
    if (!m && GetDataAsset()) m = GetDataAsset()->PrimaryMaterial();
    if (auto o = GetMaterialOverride(m)) return o;
    // The atlas material is the key callers override, whichever material the renderer holds.
    if (GetDataAsset())
        if (auto o = GetMaterialOverride(GetDataAsset()->PrimaryMaterial())) return o;
    return m;
}

void WorldSkeleton::Awake() {
    EnsureRenderer(GetNode());
}

void WorldSkeleton::OnEnable() {
    Engine::Current().Service<SkeletonDrawing>().Add(
        {this, this, &unitScale, [this] { return DrawnMaterial(); }});
}

void WorldSkeleton::OnDisable() {
    Engine::Current().Service<SkeletonDrawing>().Remove(this);
}

void WorldSkeleton::Update() {
    Advance(Engine::Current().GetTime().frameDelta);
}

void AnimatorSkeleton::ClearState() {
    posedAnimation_.clear();
    // A negative time marks that nothing is posed, so the next UpdateOnce also raises events at
    // time 0.
    posedTime_ = -1;
    if (Skeleton* s = GetSkeleton()) {
        s->SetToSetupPose();
        s->UpdateWorldTransform();
    }
}

// Copies the animator's layer 0 onto the skeleton: picks the animation, poses it from the setup
// pose, then raises the events passed since the last call. Does nothing without both a skeleton
// and an animator.
void AnimatorSkeleton::UpdateOnce() {
    Skeleton* s = GetSkeleton();
    const Node* n = GetNode();
    auto animator = n ? n->GetComponent<Animator>() : nullptr;
    if (!s || !animator) return;
    const AnimationClip* clip = animator->CurrentClip(0);
    const SkeletonAnimation* a = clip ? s->Rig()->FindAnimation(clip->GetName()) : nullptr;
    // The clip's name goes first; the state's name serves when there is no clip or the rig has no
    // animation of that name.
    if (!a) a = s->Rig()->FindAnimation(animator->CurrentStateName(0));
    // Starting from the setup pose keeps values the new animation does not set from lingering.
    s->SetBonesToSetupPose();
    s->SetSlotsToSetupPose();
    if (!a) {
        posedAnimation_.clear();
        posedTime_ = -1;
        s->UpdateWorldTransform();
        return;
    }
    float f = animator->CurrentNormalizedTime(0);
    if (!std::isfinite(f) || f < 0) f = 0;
    const bool loops = clip && clip->loop;
    // Normalized time counts whole plays: at 2.25 with duration 2, a looping clip gives 0.25 * 2 =
    // 0.5 and one that does not loop stays at 2.
    float t = a->duration > 0 ? (loops ? std::fmod(f, 1.0f) : std::min(f, 1.0f)) * a->duration : 0;
    // Events passed since the last pose of the same animation (from its start otherwise).
    std::vector<SkeletonEvent> due;
    const bool same = posedAnimation_ == a->name && posedTime_ >= 0;
    const float from = same ? posedTime_ : -1;
    for (const auto& ev : a->timeline) {
        // A time behind the last one counts as a wrap: going from 0.9 to 0.1 takes events after
        // 0.9 and those up to 0.1. An unchanged time takes none, so a held pose does not repeat
        // its events.
        const bool passed = from <= t ? (ev.time > from && ev.time <= t) : (ev.time > from || ev.time <= t);
        if (passed) due.push_back(ev);
    }
    // Stored before the handlers run, so a nested UpdateOnce does not raise the same events again.
    posedAnimation_ = a->name;
    posedTime_ = t;
    s->ApplyAnimation(*a, t);
    s->UpdateWorldTransform();
    // Handlers run last and so find the finished pose. One of them may end this component, hence
    // the check after each call.
    for (const auto& ev : due) {
        events_.Invoke(ev);
        if (!IsLive()) return;
    }
}

void AnimatorSkeleton::Awake() {
    EnsureRenderer(GetNode());
}

void AnimatorSkeleton::OnEnable() {
    Engine::Current().Service<SkeletonDrawing>().Add(
        {this, this, &unitScale, [this]() -> MaterialPtr {
             const Node* n = GetNode();
             auto r = n ? n->GetComponent<MeshRenderer>() : nullptr;
             // The renderer's own material goes first, and the asset's primary one fills in when
             // it has none.
             if (r && r->GetSharedMaterial()) return r->GetSharedMaterial();
             return GetDataAsset() ? GetDataAsset()->PrimaryMaterial() : nullptr;
         }});
}

void AnimatorSkeleton::OnDisable() {
    Engine::Current().Service<SkeletonDrawing>().Remove(this);
}

void AnimatorSkeleton::LateUpdate() {
    UpdateOnce();
}

}  // namespace engine
