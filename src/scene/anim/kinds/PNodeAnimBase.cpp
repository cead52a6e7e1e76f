/*
 * Supplies what the animation kinds share: noticing that an index has to be played, delayed
 * callbacks, and readers for configuration text. LateUpdate compares animIdx with the index played
 * last and calls the kind's PlayAnim when they differ. Delays run as routines registered by key in
 * delayRoutines, and ending one, normally or early, goes through UnscheduleDelayCallback.
 * Configuration lines are split into fields at '&' and fields into parts at '@'; positions pass
 * through ReadPlace, which accepts numbers, a node or a point obtained by notification. For most
 * readers a field "0" means that nothing is to be changed.
 */
#include "scene/anim/kinds/PNodeAnimBase.h"

#include <cmath>

#include "base/Text.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "engine/object/Engine.h"
#include "engine/ui/RectTransform.h"
#include "scene/ui/PPnlCtr.h"
#include "scene/ui/PUICtr.h"

namespace PModule {

using engine::Node;
using engine::Vector2;
using engine::Vector3;
using Base = PNodeAnimBase<void>;

// A position field read: a point given by numbers, or a screen point of an anchor with an
// optional offset.
struct Base::Place {
    // When set, only point counts; otherwise screen counts, together with offset if hasOffset is
    // set.
    bool numeric = false;
    Vector3 point{0, 0, 0};
    Vector2 screen{0, 0};
    bool hasOffset = false;
    Vector2 offset{0, 0};
};

std::int32_t Base::SetArgsQueue(const std::string&, std::int32_t, std::int32_t, std::int32_t) {
    return 0;
}

// Both become -1 together, so LateUpdate sees no difference and plays nothing, while any other
// index assigned later does play, even the one played last.
void Base::Reset() {
    playedAnimIdx = -1;
    animIdx = -1;
}

void Base::LateUpdate() {
    if (resetAnimIdx != lastResetAnimIdx) {
        lastResetAnimIdx = resetAnimIdx;
        // Forgetting the played index makes the current animIdx play again. A change back to zero
        // only prepares the next request.
        if (resetAnimIdx) playedAnimIdx = -1;
    }
    if (animIdx != playedAnimIdx) {
        // Stored before the call, because PlayAnim may itself call Reset or assign animIdx, and a
        // later store would overwrite that.
        playedAnimIdx = animIdx;
        PlayAnim();
    }
}

// ---- delayed callbacks ----

engine::Routine Base::DelayRoutine(std::shared_ptr<PNodeAnimBase<>> self, std::int32_t key, float delay,
                                   DelayCb callback, std::int32_t isRealTime) {
    // The shared self is held by the suspended routine, so the object stays alive for the whole
    // wait.
    const auto& time = engine::Engine::Current().GetTime();
    if (isRealTime != 0) {
        const double deadline = time.realSinceStart + delay;
        while (engine::Engine::Current().GetTime().realSinceStart < deadline) co_await engine::NextFrame{};
    } else {
        float t = delay;
        // The frame's time is subtracted before waiting: a delay of 0.1 with frames of 0.04 goes
        // 0.06, 0.02, -0.02 and ends after three waits. A delay of zero or less does not wait at
        // all.
        while (t > 0) {
            t -= engine::Engine::Current().GetTime().frameDelta;
            co_await engine::NextFrame{};
        }
    }
    (void)time;
    // The routine is finishing by itself, so it must not be stopped here. The key is removed, and
    // any interrupt callback told of a normal end, before the callback runs.
    self->UnscheduleDelayCallback(key, false, true);
    if (callback) callback();
}

std::int32_t Base::ScheduleDelayCallback(float delay, DelayCb callback, std::int32_t isRealTime,
                                         DelayInterruptCb interruptCb) {
    const std::int32_t key = ++delayCallbackSeq;
    // The key must be registered before the start: a delay that ends at once unschedules itself,
    // and without an entry its interrupt callback would be neither called nor removed.
    delayRoutines[key] = {};
    if (interruptCb) delayInterruptCbs[key] = std::move(interruptCb);
    auto self = SharedAs<PNodeAnimBase<>>();
    engine::RoutineHandle h = StartRoutine(DelayRoutine(self, key, delay, std::move(callback), isRealTime));
    // A delay that ran out inside the start has already left the map.
    if (auto it = delayRoutines.find(key); it != delayRoutines.end()) it->second = h;
    return key;
}

// Returns false for a key that is unknown or already ended. The interrupt callback runs on either
// kind of end and receives 1 for a normal end, 0 for a cancelled one.
bool Base::UnscheduleDelayCallback(std::int32_t key, bool stop, bool isNormalEnd) {
    auto it = delayRoutines.find(key);
    if (it == delayRoutines.end()) return false;
    engine::RoutineHandle h = it->second;
    delayRoutines.erase(it);
    if (stop && h) StopRoutine(h);
    if (auto cb = delayInterruptCbs.find(key); cb != delayInterruptCbs.end()) {
        // Moved out and erased before the call, since the callback may schedule or cancel other
        // delays and so change the map.
        DelayInterruptCb f = std::move(cb->second);
        delayInterruptCbs.erase(cb);
        if (f) f(key, isNormalEnd ? 1 : 0);
    }
    return true;
}

void Base::DestroyChildNow(std::string_view name) {
    engine::Node* node = GetNode();
    if (!node || !node->IsLive()) return;
    for (const auto& child : node->Children())
        if (child->GetName() == name) {
            // The copy keeps the node alive through its destruction, which may change the list
            // being walked; hence also the return straight after. Only the first child of that
            // name is removed.
            const std::shared_ptr<engine::Node> keep = child;
            engine::DestroyImmediate(keep.get());
            return;
        }
}

void Base::UnscheduleAllSchedule() {
    // Keys are collected first because each cancellation erases from the map. A delay that an
    // interrupt callback schedules meanwhile is not in the list and keeps running.
    std::vector<std::int32_t> keys;
    keys.reserve(delayRoutines.size());
    for (const auto& [key, h] : delayRoutines) keys.push_back(key);
    for (std::int32_t key : keys) UnscheduleDelayCallback(key, true, false);
}

// ---- text ----

Base::Strings Base::Split(std::string_view s, char sep) {
    // The result has at least one piece, which is why callers read element 0 unchecked. Empty
    // pieces are kept: "a@@b" gives a, an empty piece and b, and an empty text gives one empty
    // piece.
    Strings out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::string Base::GetConfigStart(const std::string& cfg, Strings& cfgArr) {
    cfgArr = Split(cfg, '&');
    return cfgArr[0];
}

bool Base::TryGetValueFromCfgArr(const Strings& cfgArr, std::int32_t n, std::string& ret) {
    if (n >= 0 && static_cast<std::size_t>(n) < cfgArr.size()) {
        ret = cfgArr[static_cast<std::size_t>(n)];
        return true;
    }
    ret.clear();
    return false;
}

// out is written only on success, so callers can preset a default. The second finite check catches
// values such as 1e39, which fit a double but not a float.
bool Base::ParseFloat(std::string_view s, float& out) {
    double d = 0;
    if (!base::TryParseDouble(s, d) || !std::isfinite(d)) return false;
    const auto f = static_cast<float>(d);
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

bool Base::ParseInt(std::string_view s, std::int32_t& out) {
    return base::TryParseInt32(s, out);
}

namespace {

// Null tells a missing field apart from an empty one.
const std::string* Field(const Base::Strings& a, std::int32_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < a.size() ? &a[static_cast<std::size_t>(n)] : nullptr;
}

}  // namespace

// ---- nodes ----

Node* Base::GetNode(const std::string& cfg, const Strings* arr, std::int32_t n, std::int32_t matchIdx,
                    char key) {
    // A given arr takes precedence and cfg is then ignored. A key of ' ' stands for the usual '@'.
    Strings own;
    if (!arr) {
        own = Split(cfg, key == ' ' ? '@' : key);
        arr = &own;
    }
    const auto len = static_cast<std::int64_t>(arr->size());
    if (n < 0 || len <= n) return nullptr;
    auto pnl = PSltCtr::Slt<PPnlCtr>(true);
    if (!pnl) return nullptr;
    const std::string& panel = (*arr)[static_cast<std::size_t>(n)];
    // The number of entries from n on decides the lookup: "Main" is the panel itself, "Main@Icon"
    // a child found by name, "Main@List@Item" a child found by the path List, Item.
    if (len == n + 1) return pnl->GetPanelByName(panel);
    base::ListPtr idxArr = matchIdx != 0 ? base::MakeList({matchIdx}) : nullptr;
    if (len == n + 2)
        return pnl->GetChildNodeByName(panel, (*arr)[static_cast<std::size_t>(n) + 1], nullptr, idxArr);
    return pnl->GetChildNodeByPath(panel, Strings(arr->begin() + n + 1, arr->end()), idxArr);
}

// ---- positions ----

bool Base::GetNotifyWorldPos(const std::string& name, const std::optional<std::string>& arg, Vector3& pos) {
    pos = {0, 0, 0};
    // The list travels with the notification as the place for the reply: a receiver puts text such
    // as "1@2@0" into its first element. If nobody does, the empty text remains and the result is
    // false.
    auto answer = base::MakeList({std::string()});
    if (auto bus = PSltCtr::Slt<PNotifyCtr>(true))
        bus->SendNotifyByArgs(name, base::MakeArgs({arg ? base::Value(*arg) : base::Value(), answer}));
    if (answer->empty() || !(*answer)[0].IsString()) return false;
    const std::string& text = (*answer)[0].AsString();
    if (text.empty()) return false;
    const Strings parts = Split(text, '@');
    if (parts.size() != 3) return false;
    // Parsed into a local first, so pos stays zero if one of the numbers is bad.
    Vector3 p;
    if (!ParseFloat(parts[0], p.x) || !ParseFloat(parts[1], p.y) || !ParseFloat(parts[2], p.z)) return false;
    pos = p;
    return true;
}

bool Base::ReadPlace(const Strings& cfgArr, std::int32_t n, const std::string& cfg, Place& out) {
    std::string text;
    // A non-empty cfg replaces the field, and n is then not looked at.
    if (!cfg.empty()) {
        text = cfg;
    } else {
        const std::string* f = Field(cfgArr, n);
        if (!f) return false;
        text = *f;
    }
    if (text == "0") return false;
    // Up to three options are separated by '$': the place, a camera name, and the match index
    // handed to GetNode. An unreadable index counts as 0.
    const Strings opt = Split(text, '$');
    std::int32_t k = 0;
    if (opt.size() > 2 && !ParseInt(opt[2], k)) k = 0;
    const Strings parts = Split(opt[0], '@');
    float x = 0, y = 0, z = 0;
    std::size_t anchorFrom = 0;
    // "10@20" and "10@20@5" are points, while "10@20@Main@Icon" is the node Icon with offset (10,
    // 20). Once the first of several parts is a number the second must be one too, or the read
    // fails.
    if (parts.size() >= 2 && ParseFloat(parts[0], x)) {
        if (!ParseFloat(parts[1], y)) return false;
        if (parts.size() == 2) {
            out.numeric = true;
            out.point = {x, y, 0};
            return true;
        }
        if (parts.size() == 3 && ParseFloat(parts[2], z)) {
            out.numeric = true;
            out.point = {x, y, z};
            return true;
        }
        out.hasOffset = true;
        out.offset = {x, y};
        anchorFrom = 2;
    }
    // Never empty, since two parts are skipped only when there are at least three; anchor[0] below
    // relies on this.
    const Strings anchor(parts.begin() + static_cast<std::ptrdiff_t>(anchorFrom), parts.end());
    Vector3 world;
    if (Node* node = GetNode("", &anchor, 0, k)) {
        world = node->GetPosition();
    } else {
        std::optional<std::string> arg;
        // No such node: the first part becomes a notification name and the rest its argument, so
        // "Pos@a@b" asks Pos with "a@b".
        for (std::size_t i = 1; i < anchor.size(); ++i) arg = arg ? *arg + "@" + anchor[i] : anchor[i];
        if (!GetNotifyWorldPos(anchor[0], arg, world)) return false;
    }
    engine::Camera* cam = opt.size() > 1 ? PUICtr::GetCameraByName(opt[1]) : nullptr;
    const Vector3 s = PUICtr::World2Screen(world, cam);
    out.screen = {s.x, s.y};
    return true;
}

// Only reads and does not move t. ret is zero whenever the result is false, and the z of a numeric
// point is dropped.
bool Base::GetConfigPos(const Strings& cfgArr, Node* t, std::int32_t n, Vector2& ret,
                        const std::string& cfg) {
    ret = {0, 0};
    Place p;
    if (!t || !ReadPlace(cfgArr, n, cfg, p)) return false;
    if (p.numeric) {
        ret = {p.point.x, p.point.y};
    } else {
        ret = p.hasOffset ? PUICtr::Screen2Canvas(t, p.screen, p.offset, false, nullptr)
                          : PUICtr::Screen2Canvas(t, p.screen, false, nullptr);
    }
    return true;
}

// A place that cannot be read leaves the node where it is. Numbers are written as a local position
// with their z; an anchored place gets z 0.
void Base::InitConfigPos(const Strings& cfgArr, Node* t, std::int32_t n, const std::string& cfg) {
    Place p;
    if (!t || !ReadPlace(cfgArr, n, cfg, p)) return;
    if (p.numeric) {
        t->SetLocalPosition(p.point);
        return;
    }
    const Vector2 q = p.hasOffset ? PUICtr::Screen2Canvas(t, p.screen, p.offset, false, nullptr)
                                  : PUICtr::Screen2Canvas(t, p.screen, false, nullptr);
    t->SetLocalPosition({q.x, q.y, 0});
}

bool Base::GetConfigPosSelf(const Strings& cfgArr, Node* t, std::int32_t n, Vector2& ret,
                            const std::string& cfg) {
    ret = {0, 0};
    Place p;
    if (!t || !ReadPlace(cfgArr, n, cfg, p)) return false;
    if (p.numeric) {
        ret = {p.point.x, p.point.y};
        return true;
    }
    const Vector2 q = p.hasOffset ? PUICtr::Screen2CanvasSelf(t, p.screen, p.offset, nullptr)
                                  : PUICtr::Screen2CanvasSelf(t, p.screen, nullptr);
    // The correction applies only to anchored places, as numbers have already been returned as
    // written. Without a RectTransform it stays zero.
    Vector2 d{0, 0};
    if (auto rt = t->GetComponent<engine::RectTransform>())
        d = PUICtr::GetPivotPosSelf(rt.get(), {0.5f, 0.5f});
    ret = {q.x - d.x, q.y - d.y};
    return true;
}

// ---- scale, size, colour, visibility, rotation ----

void Base::InitConfigScale(const Strings& cfgArr, Node* t, std::int32_t n) {
    const std::string* f = Field(cfgArr, n);
    if (!t || !f || *f == "0") return;
    const Strings parts = Split(*f, '@');
    // "2" gives (2, 2, 1), "2@3" gives (2, 3, 1) and "2@3@4" gives (2, 3, 4). An unreadable second
    // part falls back to the uniform form.
    float x = 0, y = 0, z = 1;
    if (!ParseFloat(parts[0], x)) return;
    if (parts.size() > 1 && ParseFloat(parts[1], y)) {
        if (parts.size() <= 2 || !ParseFloat(parts[2], z)) z = 1;
        t->SetLocalScale({x, y, z});
    } else {
        t->SetLocalScale({x, x, 1});
    }
}

void Base::InitConfigSize(const Strings& cfgArr, engine::RectTransform* t, std::int32_t n) {
    const std::string* f = Field(cfgArr, n);
    if (!t || !f || *f == "0") return;
    const Strings parts = Split(*f, '@');
    std::int32_t w = 0, h = 0;
    if (!ParseInt(parts[0], w)) return;
    // One number makes a square: "100" becomes 100 by 100.
    if (parts.size() < 2 || !ParseInt(parts[1], h)) h = w;
    t->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
}

bool Base::GetConfigSize(const Strings& cfgArr, std::int32_t n, Vector2& ret) {
    ret = {0, 0};
    const std::string* f = Field(cfgArr, n);
    if (!f || *f == "0") return false;
    const Strings parts = Split(*f, '@');
    float w = 0, h = 0;
    // Stricter than InitConfigSize: both numbers are required, so "100" alone fails, but fractions
    // are accepted.
    if (parts.size() < 2 || !ParseFloat(parts[0], w) || !ParseFloat(parts[1], h)) return false;
    ret = {w, h};
    return true;
}

// Needs four numbers separated by key; further parts are ignored. ret keeps its default unless all
// four parse.
bool Base::GetConfigColor(const Strings& cfgArr, std::int32_t n, engine::Color& ret, char key) {
    ret = engine::Color{0, 0, 0, 1};
    const std::string* f = Field(cfgArr, n);
    if (!f || *f == "0") return false;
    const Strings parts = Split(*f, key);
    float c[4];
    if (parts.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        if (!ParseFloat(parts[static_cast<std::size_t>(i)], c[i])) return false;
    ret = engine::Color{c[0], c[1], c[2], c[3]};
    return true;
}

void Base::InitConfigVisible(const Strings& cfgArr, Node* t, std::int32_t n) {
    const std::string* f = Field(cfgArr, n);
    if (!t || !f) return;
    // Here "0" is a real value: any text other than "1" hides the node, and only a missing field
    // leaves it alone.
    t->SetActive(*f == "1");
}

void Base::InitConfigRotation(const Strings& cfgArr, Node* t, std::int32_t n) {
    Vector2 p;
    if (!t || !GetConfigPos(cfgArr, t, n, p)) return;
    const Vector3 l = t->GetLocalPosition();
    const float dx = p.x - l.x, dy = p.y - l.y;
    // A point on the node itself has no slope: keep the rotation rather than write NaN.
    if (dx == 0 && dy == 0) return;
    // Turns the slope into degrees from -90 to 90, so offsets (1, 1) and (-1, -1) both give 45.
    // With dx 0 the division gives an infinity, whose arctangent is 90 or -90 degrees.
    const float a = std::atan(dy / dx) * 57.29578f;
    t->SetLocalEulerAngles({0, 0, a});
}

}  // namespace PModule
