#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bind.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace PModule {

// One named sequence of sprites and, while a player plays a copy of it, where it stands.
struct PAnimFrameItem : base::Object {
    using Cb = std::function<void(std::int32_t)>;  // 1: the play ended by itself

    std::string anim;
    std::vector<engine::SpritePtr> sprites;
    float time = 0;  // one pass over all frames, in seconds
    bool loop = false;
    float dtCur = 0;
    float dt = 0;  // per frame; -1 for a one-frame sequence
    std::int32_t idx = -1;
    std::int32_t idxMax = 0;
    Cb cb;

    bool IsValid() const;
    std::int32_t GetFrameCount() const { return static_cast<std::int32_t>(sprites.size()); }
    engine::SpritePtr GetSprite(std::int32_t index) const;
    const std::string& GetAnim() const { return anim; }
    float GetTime() const { return time; }
    bool Equals(std::string_view a) const { return anim == a; }
    bool SetToResetPos(float startTime = -1);
    bool Play(engine::SpritePtr& spr, Cb callback = nullptr, float startTime = -1);
    // Adds `delta` and moves at most one frame; true when the frame changed (`spr` is null once
    // a sequence without a loop has passed its last frame).
    bool CheckPlayNext(float delta, engine::SpritePtr& spr);
    void RunCallback(std::int32_t isNormal = 0);
};

// The sequences of a ".asset" file:
//   {"items": [{"anim": "walk", "sprites": ["hero_0", "hero_1"], "time": 0.5, "loop": true}]}
// Sprites are named resources, looked up on the main thread the first time a player asks for a
// sequence; a name that loads nothing stays an empty frame, so the timing is kept.
class PAnimFrameAsset : public engine::Object {
public:
    std::vector<PAnimFrameItem> items;

    // The first sequence of that name, or null.
    const PAnimFrameItem* Find(std::string_view anim);
    // Reads the file; false with a message when it is not a list of sequences.
    static std::shared_ptr<PAnimFrameAsset> Read(std::string_view bytes, const std::string& name,
                                                 std::string& error);

private:
    void BindSprites();
    std::vector<std::vector<std::string>> spriteNames_;
    bool bound_ = true;
};
using PAnimFrameAssetPtr = std::shared_ptr<PAnimFrameAsset>;

struct PAnimQueueItem : base::Object {
    std::string anim;
    PAnimFrameItem::Cb callback;
    float loopTime = -1;
    float startTime = -1;
};

// Plays one sequence of its frame asset at a time on the component that shows the frames,
// one frame step per update at most; further requests wait in a queue.
class PAnimFrame : public engine::Component {
public:
    using Cb = PAnimFrameItem::Cb;

    PAnimFrameAssetPtr config;
    PAnimFrameItem current;
    std::string defaultAnim;
    bool awakeAutoPlaying = true;
    bool isPlaying = false;
    bool pause = false;
    float loopTimeLeft = -1;
    std::shared_ptr<std::deque<PAnimQueueItem>> playQueue;

    bool PlayAnim(std::string anim, Cb callback = nullptr, float loopTime = -1, float startTime = -1);
    bool AddAnim(const std::string& anim, Cb callback = nullptr, float loopTime = -1, float startTime = -1);
    bool StopAnim(const std::string& anim = "", std::int32_t isNormal = 0);
    void Pause() { pause = true; }
    void Resume() { pause = false; }
    bool PauseAtTime(float time, const std::string& anim = "");
    bool ResumeAtTime(float time, const std::string& anim = "");
    bool StopAnimAtTime(float time, const std::string& anim = "");
    bool CheckAnimPlaying(const std::string& anim) const;
    bool CheckAnimExist(const std::string& anim, PAnimFrameItem& item) const;
    // Takes the showing component from the node; reports it when there is none.
    virtual bool InitSpriteContainer();
    virtual void ChangeSprite(const engine::SpritePtr&) {}
    void DebugRefresh();

    void Awake() override;
    void Update() override;

protected:
    // The type that shows the frames, by name, for the message when it is missing.
    virtual std::string ContainerTypeName() const { return "Component"; }
    virtual bool HasContainer() const { return true; }
    // The creation step's own part; false when it stopped on a missing container.
    bool AwakeFrames();

private:
    void PlayNextQueued();
};

class PAnimFrameImage : public PAnimFrame {
public:
    engine::Ref<engine::Image> container;
    bool disableOnCulled = true;

    bool InitSpriteContainer() override;
    void ChangeSprite(const engine::SpritePtr& s) override;
    void OnCullChanged(bool culled);

    void Awake() override;
    void OnDestroy() override;

protected:
    std::string ContainerTypeName() const override { return "Image"; }
    bool HasContainer() const override { return container.IsLive(); }

private:
    void DetachCull();
    engine::Ref<engine::Image> culledBy_;
    std::uint32_t cullListener_ = 0;
};

class PAnimFrameSpriteRender : public PAnimFrame {
public:
    engine::Ref<engine::SpriteRenderer> container;

    bool InitSpriteContainer() override;
    void ChangeSprite(const engine::SpritePtr& s) override;

protected:
    std::string ContainerTypeName() const override { return "SpriteRenderer"; }
    bool HasContainer() const override { return container.IsLive(); }
};

void RegisterFrameAnimTypes();

}  // namespace PModule

namespace base {
template <>
struct Conv<PModule::PAnimFrameItem> : CopiedRecordConv<PModule::PAnimFrameItem> {};
template <>
struct Conv<PModule::PAnimQueueItem> : CopiedRecordConv<PModule::PAnimQueueItem> {};
}  // namespace base
