/*
 * Reads named sprite sequences from JSON and steps them on a UI image or a sprite renderer. The
 * asset holds the templates; PlayAnim copies one into `current`, so position and callback belong
 * to the player and the asset can serve several players. Update advances that copy and shows
 * changed frames through ChangeSprite. A finished play passes through StopAnim, which runs the
 * callback, and then the next queued request is tried. The subclasses supply the component that
 * shows the frames, and AwakeFrames needs it before any automatic play.
 */
#include "scene/anim/PAnimFrame.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/io/Json.h"
#include "engine/object/Engine.h"
#include "res/manager/PResCtr.h"

namespace PModule {

// ---- one sequence ----

bool PAnimFrameItem::IsValid() const {
    // The lower bound on `time` keeps the division in SetToResetPos meaningful, and NaN fails it
    // too.
    return !sprites.empty() && time > FLT_MIN;
}

engine::SpritePtr PAnimFrameItem::GetSprite(std::int32_t index) const {
    if (index < 0 || index >= GetFrameCount()) return nullptr;
    return sprites[static_cast<std::size_t>(index)];
}

bool PAnimFrameItem::SetToResetPos(float startTime) {
    if (!IsValid()) {
        idx = -1;
        return false;
    }
    const std::int32_t n = GetFrameCount();
    // Two frames in 0.5 seconds give 0.25 each. Update passes over a negative `dt`, so a single
    // frame stays until a stop or another play.
    dt = n == 1 ? -1.0f : time / static_cast<float>(n);
    idxMax = n - 1;
    idx = 0;
    dtCur = 0;
    if (startTime > 0 && dt >= 0) {
        // A start at or past the end shows the last frame for a full step. Otherwise the remainder
        // is kept: with 0.25 per frame, a start at 0.3 gives frame 1 with 0.05 already spent.
        if (startTime >= time) {
            idx = idxMax;
        } else {
            // Rounding can put a time a hair below the end one past the last frame.
            idx = std::min(static_cast<std::int32_t>(std::floor(startTime / dt)), idxMax);
            dtCur = startTime - dt * static_cast<float>(idx);
        }
    }
    return true;
}

// The callback is stored only on success, so a refused sequence holds none to run.
bool PAnimFrameItem::Play(engine::SpritePtr& spr, Cb callback, float startTime) {
    if (!SetToResetPos(startTime)) {
        spr = nullptr;
        return false;
    }
    spr = GetSprite(idx);
    cb = std::move(callback);
    return true;
}

bool PAnimFrameItem::CheckPlayNext(float delta, engine::SpritePtr& spr) {
    spr = nullptr;
    dtCur += delta;
    if (!(dtCur >= dt)) return false;
    // Subtracting `dt` instead of zeroing carries the surplus over: 0.2 plus 0.1 at 0.25 per frame
    // leaves 0.05. After a long delta the backlog is worked off one frame per call.
    dtCur -= dt;
    if (idx + 1 <= idxMax) {
        ++idx;
    } else if (loop) {
        idx = 0;
    } else {
        // Index -1 marks the end for Update; the return is still true because something changed.
        idx = -1;
        return true;
    }
    spr = GetSprite(idx);
    return true;
}

void PAnimFrameItem::RunCallback(std::int32_t isNormal) {
    if (cb) cb(isNormal);
}

// ---- the asset ----

std::shared_ptr<PAnimFrameAsset> PAnimFrameAsset::Read(std::string_view bytes, const std::string& name,
                                                       std::string& error) {
    nlohmann::json j;
    if (!engine::ParseJsonBounded(bytes, j, error)) return nullptr;
    if (!j.is_object()) return (error = "a frame asset is a JSON object", nullptr);
    auto list = j.find("items");
    if (list == j.end() || !list->is_array())
        return (error = "a frame asset needs a list \"items\"", nullptr);
    auto a = std::make_shared<PAnimFrameAsset>();
    a->SetName(name);
    for (const auto& e : *list) {
        if (!e.is_object()) return (error = "each sequence is an object", nullptr);
        PAnimFrameItem item;
        std::vector<std::string> names;
        // A missing field or one of the wrong type keeps its default instead of failing the whole
        // file.
        if (auto v = e.find("anim"); v != e.end() && v->is_string()) item.anim = v->get<std::string>();
        if (auto v = e.find("time"); v != e.end() && v->is_number()) item.time = v->get<float>();
        if (auto v = e.find("loop"); v != e.end() && v->is_boolean()) item.loop = v->get<bool>();
        if (auto v = e.find("sprites"); v != e.end() && v->is_array())
            for (const auto& s : *v)
                if (s.is_string()) names.push_back(s.get<std::string>());
        // A sequence without frames or time stays in the list and simply does not play.
        if (!std::isfinite(item.time)) item.time = 0;
        // Null sprites hold the places, so the frame count is right before anything is loaded.
        // Entries that are not strings were dropped above and do not count as frames.
        item.sprites.resize(names.size());
        a->items.push_back(std::move(item));
        // Both lists grow together, since BindSprites pairs names with items by index.
        a->spriteNames_.push_back(std::move(names));
    }
    // The flag starts as true, so an asset filled in code is never bound; only one read from a
    // file still has names to resolve.
    a->bound_ = false;
    return a;
}

void PAnimFrameAsset::BindSprites() {
    if (bound_) return;
    // Set before loading, so there is one attempt in total and names that load nothing are not
    // tried again on later lookups.
    bound_ = true;
    auto res = PSltCtr::Slt<PResCtr>(true);
    if (!res) return;
    // `items` is public and may have changed size since reading, so both lists bound the loops.
    for (std::size_t i = 0; i < items.size() && i < spriteNames_.size(); ++i)
        for (std::size_t k = 0; k < spriteNames_[i].size() && k < items[i].sprites.size(); ++k)
            items[i].sprites[k] = res->LoadRes<engine::Sprite>(spriteNames_[i][k], 0);
    spriteNames_.clear();
}

// The pointer leads into `items` and holds only until that list changes; CheckAnimExist therefore
// copies the sequence.
const PAnimFrameItem* PAnimFrameAsset::Find(std::string_view anim) {
    BindSprites();
    for (const auto& i : items)
        if (i.anim == anim) return &i;
    return nullptr;
}

// ---- the player ----

bool PAnimFrame::CheckAnimExist(const std::string& anim, PAnimFrameItem& item) const {
    const PAnimFrameItem* found = config ? config->Find(anim) : nullptr;
    // The output is overwritten on a miss too, so no earlier sequence remains in it.
    item = found ? *found : PAnimFrameItem();
    return found != nullptr;
}

bool PAnimFrame::CheckAnimPlaying(const std::string& anim) const {
    return isPlaying && current.anim == anim;
}

bool PAnimFrame::PlayAnim(std::string anim, Cb callback, float loopTime, float startTime) {
    // An empty name replays the current sequence. The name is copied first because StopAnim resets
    // `current`.
    if (anim.empty()) {
        if (!isPlaying) return false;
        anim = current.anim;
        StopAnim("", 0);
    } else if (isPlaying) {
        // The old play ends before the new name is looked up. Its callback gets 0 and the queue is
        // emptied.
        StopAnim("", 0);
    }
    PAnimFrameItem item;
    engine::SpritePtr spr;
    // The callback is passed as a copy, since the branch below may still have to call it.
    if (!CheckAnimExist(anim, item) || !item.Play(spr, callback, startTime)) return false;
    if (loopTime > 0) {
        // `loopTime` counts from the start of the sequence: 2 seconds with a start at 0.5 leaves
        // 1.5. With a start at 2 nothing is left, so the callback hears a normal end and no frame
        // is shown.
        if (startTime > 0) loopTime -= startTime;
        if (loopTime <= 0) {
            if (callback) callback(1);
            return false;
        }
        loopTimeLeft = loopTime;
        // Set on the copy only; passes repeat until the time is used up, even for a sequence that
        // does not loop by itself.
        item.loop = true;
    } else {
        loopTimeLeft = -1;
    }
    ChangeSprite(spr);
    current = std::move(item);
    isPlaying = true;
    return true;
}

// While something plays, true means queued; whether the name exists is found out when its turn
// comes.
bool PAnimFrame::AddAnim(const std::string& anim, Cb callback, float loopTime, float startTime) {
    if (!isPlaying) return PlayAnim(anim, std::move(callback), loopTime, startTime);
    if (!playQueue) playQueue = std::make_shared<std::deque<PAnimQueueItem>>();
    PAnimQueueItem q;
    q.anim = anim;
    q.callback = std::move(callback);
    q.loopTime = loopTime;
    q.startTime = startTime;
    playQueue->push_back(std::move(q));
    return true;
}

bool PAnimFrame::StopAnim(const std::string& anim, std::int32_t isNormal) {
    if (!isPlaying || (!anim.empty() && current.anim != anim)) return false;
    isPlaying = false;
    // The callback may start another play: it must find the player idle, and that play stays.
    PAnimFrameItem ended = std::move(current);
    current = PAnimFrameItem();
    loopTimeLeft = -1;
    // Clearing before the callback lets requests added by the callback survive. A normal end keeps
    // the queue for PlayNextQueued.
    if (isNormal == 0 && playQueue) playQueue->clear();
    ended.RunCallback(isNormal);
    return true;
}

bool PAnimFrame::PauseAtTime(float time, const std::string& anim) {
    pause = true;
    return PlayAnim(anim, nullptr, time, -1);
}

bool PAnimFrame::ResumeAtTime(float time, const std::string& anim) {
    pause = false;
    return PlayAnim(anim, nullptr, time, -1);
}

bool PAnimFrame::StopAnimAtTime(float time, const std::string& anim) {
    PlayAnim(anim, nullptr, time, -1);
    isPlaying = false;
    current = PAnimFrameItem();
    return true;
}

void PAnimFrame::PlayNextQueued() {
    // The player is idle here, so PlayAnim does not call StopAnim, which would empty the queue.
    // Entries that cannot play are dropped, and the condition is tested again because a callback
    // may have started a play.
    while (!isPlaying && playQueue && !playQueue->empty()) {
        PAnimQueueItem q = std::move(playQueue->front());
        playQueue->pop_front();
        if (PlayAnim(q.anim, std::move(q.callback), q.loopTime, q.startTime)) return;
    }
}

void PAnimFrame::Update() {
    if (pause || !isPlaying || current.dt < 0) return;
    const float delta = engine::GetTime().frameDelta;
    engine::SpritePtr spr;
    if (current.CheckPlayNext(delta, spr)) {
        // The index decides, not the sprite: a frame whose sprite failed to load is null as well.
        if (current.idx >= 0) {
            ChangeSprite(spr);
        } else {
            StopAnim("", 1);
            PlayNextQueued();
            // Without this return, a play just started would have this update's delta taken from
            // its loop time.
            return;
        }
    }
    if (loopTimeLeft > 0) {
        loopTimeLeft -= delta;
        if (loopTimeLeft <= 0) {
            StopAnim("", 1);
            PlayNextQueued();
        }
    }
}

bool PAnimFrame::InitSpriteContainer() {
    return true;
}

void PAnimFrame::DebugRefresh() {
    InitSpriteContainer();
    if (!defaultAnim.empty())
        PlayAnim(defaultAnim);
    else if (isPlaying)
        PlayAnim(current.anim);
}

bool PAnimFrame::AwakeFrames() {
    // A container that is already set is kept. Without one, the search logs an error and automatic
    // playing is skipped.
    if (!HasContainer() && !InitSpriteContainer()) return false;
    // An idle player refuses an empty `defaultAnim`, so leaving it unset plays nothing.
    if (awakeAutoPlaying) PlayAnim(defaultAnim);
    return true;
}

void PAnimFrame::Awake() {
    AwakeFrames();
}

namespace {

template <class T>
bool TakeContainer(engine::Component& self, engine::Ref<T>& container, const std::string& typeName) {
    auto found = self.GetComponent<T>();
    if (!found) {
        PDebug::LogError("PAnimFrame没有找到{0}", typeName);
        return false;
    }
    container = found;
    return true;
}

}  // namespace

// ---- on a UI image ----

bool PAnimFrameImage::InitSpriteContainer() {
    return TakeContainer(*this, container, ContainerTypeName());
}

void PAnimFrameImage::ChangeSprite(const engine::SpritePtr& s) {
    if (auto* img = container.Get()) img->SetSprite(s);
}

// The listener stays attached while the player is disabled; otherwise nothing here would enable it
// when the image shows again.
void PAnimFrameImage::OnCullChanged(bool culled) {
    SetEnabled(!culled);
}

void PAnimFrameImage::DetachCull() {
    // Removed from the image it was added to, as `container` is public and may point elsewhere by
    // now. Listener id 0 means none is attached.
    if (auto* img = culledBy_.Get(); img && cullListener_ != 0) img->CullStateChanged().Remove(cullListener_);
    cullListener_ = 0;
    culledBy_ = nullptr;
}

void PAnimFrameImage::Awake() {
    if (!AwakeFrames()) return;
    if (!disableOnCulled || !container.IsLive()) return;
    // A repeated Awake would otherwise leave a second listener behind.
    DetachCull();
    culledBy_ = container;
    // The weak pointer keeps the image's listener from holding the player alive, and IsLive covers
    // a player destroyed but still referenced.
    std::weak_ptr<PAnimFrameImage> self = SharedAs<PAnimFrameImage>();
    cullListener_ = container->CullStateChanged().Add([self](bool culled) {
        if (auto me = self.lock(); me && me->IsLive()) me->OnCullChanged(culled);
    });
}

void PAnimFrameImage::OnDestroy() {
    DetachCull();
}

// ---- on a sprite renderer ----

bool PAnimFrameSpriteRender::InitSpriteContainer() {
    return TakeContainer(*this, container, ContainerTypeName());
}

void PAnimFrameSpriteRender::ChangeSprite(const engine::SpritePtr& s) {
    // With the renderer gone the frame is dropped, while the play keeps its timing.
    if (auto* r = container.Get()) r->SetSprite(s);
}

}  // namespace PModule
