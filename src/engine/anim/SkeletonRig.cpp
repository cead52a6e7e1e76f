#include "engine/anim/SkeletonRig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/io/Json.h"

namespace engine {

// ---- regions and attachments ----

SkeletonRegionPtr SkeletonRegion::Make(std::string name, TexturePtr page, int pageIndex, PixelRect rect) {
    auto r = std::make_shared<SkeletonRegion>();
    const float w = page && page->Width() > 0 ? static_cast<float>(page->Width()) : 1.0f;
    const float h = page && page->Height() > 0 ? static_cast<float>(page->Height()) : 1.0f;
    r->uv = {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
    r->name = std::move(name);
    r->page = std::move(page);
    r->pageIndex = pageIndex;
    r->rect = rect;
    return r;
}

void SkeletonAttachment::LocalCorners(std::vector<Vector2>& out) const {
    out.clear();
    if (kind == AttachmentKind::Mesh) {
        out = vertices;
        return;
    }
    const float hw = width * scaleX * 0.5f, hh = height * scaleY * 0.5f;
    const float r = rotation * Scalar::RadiansPerDegree, cs = std::cos(r), sn = std::sin(r);
    const Vector2 local[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    for (const Vector2& p : local) out.push_back({x + p.x * cs - p.y * sn, y + p.x * sn + p.y * cs});
}

void SkeletonAttachment::RegionUvs(std::vector<Vector2>& out) const {
    out.clear();
    if (kind == AttachmentKind::Mesh) {
        out = uvs;
        out.resize(vertices.size());
        return;
    }
    out = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
}

void SkeletonAttachment::Triangles(std::vector<int>& out) const {
    out.clear();
    if (kind == AttachmentKind::Mesh) {
        out = triangles;
        return;
    }
    out = {0, 1, 2, 2, 3, 0};
}

std::shared_ptr<SkeletonAttachment> SkeletonAttachment::CloneOnto(SkeletonRegionPtr to, float scale,
                                                                  bool keepSize, Vector2 uvShift) const {
    if (!to || !to->page || to->rect.width <= 0 || to->rect.height <= 0) return nullptr;
    auto c = std::make_shared<SkeletonAttachment>(*this);
    c->region = to;
    c->regionName = to->name;
    if (kind == AttachmentKind::Mesh) {
        for (Vector2& uv : c->uvs) uv = uv + uvShift;
    } else if (!keepSize) {
        c->width = static_cast<float>(to->rect.width) * scale;
        c->height = static_cast<float>(to->rect.height) * scale;
        c->scaleX = c->scaleY = 1;
    }
    return c;
}

// ---- skins ----

void SkeletonSkin::SetAttachment(int slot, std::string_view name, SkeletonAttachmentPtr a) {
    for (auto& e : entries_)
        if (e.slot == slot && e.name == name) {
            e.attachment = std::move(a);
            return;
        }
    entries_.push_back({slot, std::string(name), std::move(a)});
}

SkeletonAttachmentPtr SkeletonSkin::GetAttachment(int slot, std::string_view name) const {
    for (const auto& e : entries_)
        if (e.slot == slot && e.name == name) return e.attachment;
    return nullptr;
}

void SkeletonSkin::AddSkin(const SkeletonSkin& other) {
    if (&other == this) return;
    for (const auto& e : other.entries_) SetAttachment(e.slot, e.name, e.attachment);
}

// ---- mix table ----

float SkeletonMixTable::GetMix(std::string_view from, std::string_view to) const {
    for (const auto& m : mixes_)
        if (m.from == from && m.to == to) return m.seconds;
    return defaultMix;
}

void SkeletonMixTable::SetMix(std::string_view from, std::string_view to, float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    for (auto& m : mixes_)
        if (m.from == from && m.to == to) {
            m.seconds = seconds;
            return;
        }
    mixes_.push_back({std::string(from), std::string(to), seconds});
}

// ---- rig ----

SkeletonEventDataPtr SkeletonRig::DefineEvent(std::string name) {
    if (auto e = FindEvent(name)) return e;
    auto e = std::make_shared<SkeletonEventData>();
    e->name = std::move(name);
    events_.push_back(e);
    return e;
}

SkeletonAnimation& SkeletonRig::DefineAnimation(std::string name, float duration) {
    for (auto& a : animations_)
        if (a.name == name) {
            a.duration = duration;
            return a;
        }
    animations_.push_back({std::move(name), duration, {}, {}, {}});
    return animations_.back();
}

bool SkeletonRig::AddKey(std::string_view animation, float time, std::string_view event) {
    auto data = FindEvent(event);
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](const SkeletonAnimation& a) { return a.name == animation; });
    if (!data || it == animations_.end()) return false;
    auto at = std::upper_bound(it->timeline.begin(), it->timeline.end(), time,
                               [](float t, const SkeletonEvent& e) { return t < e.time; });
    it->timeline.insert(at, {data, time});
    return true;
}

const SkeletonAnimation* SkeletonRig::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

SkeletonEventDataPtr SkeletonRig::FindEvent(std::string_view name) const {
    for (const auto& e : events_)
        if (e->name == name) return e;
    return nullptr;
}

int SkeletonRig::AddBone(SkeletonBoneData bone) {
    if (static_cast<int>(bones_.size()) >= SkeletonLimits::kMaxBones) return -1;
    if (bone.parent >= static_cast<int>(bones_.size())) return -1;
    int depth = 0;
    if (bone.parent >= 0) {
        depth = depth_[static_cast<std::size_t>(bone.parent)] + 1;
        if (depth > SkeletonLimits::kMaxDepth) return -1;
    } else {
        bone.parent = -1;
    }
    bones_.push_back(std::move(bone));
    depth_.push_back(depth);
    return static_cast<int>(bones_.size()) - 1;
}

int SkeletonRig::AddSlot(SkeletonSlotData slot) {
    if (slot.bone < 0 || slot.bone >= static_cast<int>(bones_.size()) ||
        static_cast<int>(slots_.size()) >= SkeletonLimits::kMaxSlots)
        return -1;
    slots_.push_back(std::move(slot));
    return static_cast<int>(slots_.size()) - 1;
}

int SkeletonRig::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonRig::FindSlot(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

const SkeletonSkinPtr& SkeletonRig::DefaultSkin() {
    if (!defaultSkin_) defaultSkin_ = AddSkin("default");
    return defaultSkin_;
}

SkeletonSkinPtr SkeletonRig::AddSkin(std::string name) {
    if (auto s = FindSkin(name)) return s;
    auto s = std::make_shared<SkeletonSkin>(name);
    skins_.push_back(s);
    if (name == "default") defaultSkin_ = s;
    return s;
}

SkeletonSkinPtr SkeletonRig::FindSkin(std::string_view name) const {
    for (const auto& s : skins_)
        if (s->Name() == name) return s;
    return nullptr;
}

// ---- reading ----

namespace {

using Json = nlohmann::json;

struct Reader {
    std::string& error;

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    // A finite number within ±1e9, or `def` when absent.
    bool Number(const Json& j, const char* key, float& out, float def, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) {
            out = def;
            return true;
        }
        if (!it->is_number()) return Fail(where + ": \"" + key + "\" must be a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e9) return Fail(where + ": \"" + key + "\" is out of range");
        out = static_cast<float>(v);
        return true;
    }
    bool Text(const Json& j, const char* key, std::string& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_string()) return Fail(where + ": \"" + key + "\" must be text");
        out = it->get<std::string>();
        return true;
    }
    bool Colour(const Json& j, const char* key, Color& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        bool ok = it->is_array() && (it->size() == 3 || it->size() == 4);
        if (ok)
            for (const auto& p : *it) ok = ok && p.is_number() && std::isfinite(p.get<double>());
        if (!ok) return Fail(where + ": \"" + key + "\" must be 3 or 4 numbers");
        out = Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                    it->size() == 4 ? (*it)[3].get<float>() : 1.0f);
        return true;
    }
    bool Time(const Json& k, float& t, const std::string& where) {
        if (!Number(k, "time", t, 0, where)) return false;
        if (t < 0 || t > SkeletonLimits::kMaxTime) return Fail(where + ": a key time is out of range");
        return true;
    }
    static bool Stepped(const Json& k) {
        auto it = k.find("curve");
        return it != k.end() && it->is_string() && it->get<std::string>() == "stepped";
    }
    const Json* Array(const Json& j, const char* key, const std::string& where, bool& ok) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            ok = Fail(where + ": \"" + key + "\" must be a list");
            return nullptr;
        }
        return &*it;
    }
};

bool ReadBones(Reader& r, const Json& list, SkeletonRig& rig) {
    if (list.size() > static_cast<std::size_t>(SkeletonLimits::kMaxBones))
        return r.Fail("more than " + std::to_string(SkeletonLimits::kMaxBones) + " bones");
    // Bones may be listed in any order: each is added once its parent is.
    std::vector<SkeletonBoneData> bones;
    std::vector<std::string> parents;
    std::unordered_map<std::string, std::size_t> index;
    for (const auto& b : list) {
        if (!b.is_object()) return r.Fail("a bone must be an object");
        SkeletonBoneData d;
        std::string parent;
        if (!r.Text(b, "name", d.name, "bone") || !r.Text(b, "parent", parent, "bone \"" + d.name + "\""))
            return false;
        const std::string where = "bone \"" + d.name + "\"";
        if (d.name.empty()) return r.Fail("a bone has no name");
        if (!index.emplace(d.name, bones.size()).second) return r.Fail(where + " is listed twice");
        if (!r.Number(b, "x", d.x, 0, where) || !r.Number(b, "y", d.y, 0, where) ||
            !r.Number(b, "rotation", d.rotation, 0, where) || !r.Number(b, "scaleX", d.scaleX, 1, where) ||
            !r.Number(b, "scaleY", d.scaleY, 1, where))
            return false;
        bones.push_back(std::move(d));
        parents.push_back(std::move(parent));
    }
    std::vector<int> state(bones.size(), 0);  // 0 not added, 1 being added, 2 added
    std::function<bool(std::size_t, int)> add = [&](std::size_t i, int depth) -> bool {
        if (state[i] == 2) return true;
        if (state[i] == 1) return r.Fail("bone \"" + bones[i].name + "\" is its own ancestor");
        if (depth > SkeletonLimits::kMaxDepth) return r.Fail("bones nest deeper than the limit");
        state[i] = 1;
        int parent = -1;
        if (!parents[i].empty()) {
            auto it = index.find(parents[i]);
            if (it == index.end())
                return r.Fail("bone \"" + bones[i].name + "\": parent \"" + parents[i] + "\" is unknown");
            if (!add(it->second, depth + 1)) return false;
            parent = rig.FindBone(parents[i]);
        }
        bones[i].parent = parent;
        if (rig.AddBone(bones[i]) < 0)
            return r.Fail("bone \"" + bones[i].name + "\" exceeds the limits (" +
                          std::to_string(SkeletonLimits::kMaxBones) + " bones, " +
                          std::to_string(SkeletonLimits::kMaxDepth) + " deep)");
        state[i] = 2;
        return true;
    };
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (!add(i, 0)) return false;
    return true;
}

bool ReadAttachment(Reader& r, const Json& a, const std::string& name, SkeletonAttachment& out,
                    const std::string& where, float scale) {
    if (!a.is_object()) return r.Fail(where + " must be an object");
    out.name = name;
    std::string type = "region";
    if (!r.Text(a, "type", type, where) || !r.Text(a, "region", out.regionName, where) ||
        !r.Colour(a, "color", out.color, where))
        return false;
    if (out.regionName.empty()) out.regionName = name;
    if (type == "region") {
        out.kind = AttachmentKind::Region;
        if (!r.Number(a, "x", out.x, 0, where) || !r.Number(a, "y", out.y, 0, where) ||
            !r.Number(a, "rotation", out.rotation, 0, where) ||
            !r.Number(a, "scaleX", out.scaleX, 1, where) || !r.Number(a, "scaleY", out.scaleY, 1, where) ||
            !r.Number(a, "width", out.width, 0, where) || !r.Number(a, "height", out.height, 0, where))
            return false;
        out.x *= scale;
        out.y *= scale;
        out.width *= scale;
        out.height *= scale;
        return true;
    }
    if (type != "mesh") return r.Fail(where + ": unknown type \"" + type + "\"");
    out.kind = AttachmentKind::Mesh;
    bool ok = true;
    const Json* v = r.Array(a, "vertices", where, ok);
    const Json* uv = r.Array(a, "uvs", where, ok);
    const Json* t = r.Array(a, "triangles", where, ok);
    if (!ok) return false;
    if (!v || !uv || !t) return r.Fail(where + ": a mesh needs \"vertices\", \"uvs\" and \"triangles\"");
    if (v->size() % 2 != 0 || v->size() != uv->size() || t->size() % 3 != 0)
        return r.Fail(where + ": vertices and uvs must be pairs of one count, triangles triples");
    if (v->size() / 2 > static_cast<std::size_t>(SkeletonLimits::kMaxMeshVertices) ||
        t->size() > static_cast<std::size_t>(SkeletonLimits::kMaxMeshVertices) * 6)
        return r.Fail(where + ": the mesh exceeds the limits");
    for (std::size_t i = 0; i < v->size(); i += 2) {
        const Json &x = (*v)[i], &y = (*v)[i + 1], &u = (*uv)[i], &w = (*uv)[i + 1];
        if (!x.is_number() || !y.is_number() || !u.is_number() || !w.is_number() ||
            !std::isfinite(x.get<double>()) || !std::isfinite(y.get<double>()) ||
            !std::isfinite(u.get<double>()) || !std::isfinite(w.get<double>()))
            return r.Fail(where + ": vertices and uvs must be numbers");
        out.vertices.push_back({x.get<float>() * scale, y.get<float>() * scale});
        out.uvs.push_back({u.get<float>(), w.get<float>()});
    }
    for (const auto& i : *t) {
        if (!i.is_number_integer() || i.get<long long>() < 0 ||
            i.get<long long>() >= static_cast<long long>(out.vertices.size()))
            return r.Fail(where + ": a triangle points past the vertices");
        out.triangles.push_back(i.get<int>());
    }
    return true;
}

bool ReadSkins(Reader& r, const Json& list, SkeletonRig& rig, float scale) {
    if (list.size() > static_cast<std::size_t>(SkeletonLimits::kMaxSkins)) return r.Fail("too many skins");
    for (const auto& s : list) {
        if (!s.is_object()) return r.Fail("a skin must be an object");
        std::string name;
        if (!r.Text(s, "name", name, "skin")) return false;
        if (name.empty()) return r.Fail("a skin has no name");
        auto skin = rig.AddSkin(name);
        auto att = s.find("attachments");
        if (att == s.end()) continue;
        if (!att->is_object()) return r.Fail("skin \"" + name + "\": \"attachments\" must be an object");
        for (const auto& [slotName, byName] : att->items()) {
            const int slot = rig.FindSlot(slotName);
            if (slot < 0) return r.Fail("skin \"" + name + "\": slot \"" + slotName + "\" is unknown");
            if (!byName.is_object())
                return r.Fail("skin \"" + name + "\": slot \"" + slotName + "\" must hold an object");
            for (const auto& [attName, a] : byName.items()) {
                auto attachment = std::make_shared<SkeletonAttachment>();
                if (!ReadAttachment(r, a, attName, *attachment,
                                    "attachment \"" + attName + "\" of slot \"" + slotName + "\"", scale))
                    return false;
                skin->SetAttachment(slot, attName, std::move(attachment));
            }
        }
    }
    return true;
}

bool ReadKeys(Reader& r, const Json& list, std::vector<SkeletonKey>& out, const char* a, const char* b,
              float def, float scale, const std::string& where, int& keys) {
    if (!list.is_array()) return r.Fail(where + " must be a list of keys");
    for (const auto& k : list) {
        if (!k.is_object()) return r.Fail(where + ": a key must be an object");
        if (++keys > SkeletonLimits::kMaxKeys) return r.Fail(where + ": too many keys");
        SkeletonKey key;
        if (!r.Time(k, key.time, where) || !r.Number(k, a, key.a, def, where)) return false;
        if (b && !r.Number(k, b, key.b, def, where)) return false;
        key.a *= scale;
        key.b *= scale;
        key.stepped = Reader::Stepped(k);
        out.push_back(key);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
    return true;
}

bool ReadAnimation(Reader& r, const Json& j, SkeletonRig& rig, float scale) {
    if (!j.is_object()) return r.Fail("an animation must be an object");
    std::string name;
    if (!r.Text(j, "name", name, "animation")) return false;
    if (name.empty()) return r.Fail("an animation has no name");
    const std::string where = "animation \"" + name + "\"";
    if (rig.FindAnimation(name)) return r.Fail(where + " is listed twice");
    SkeletonAnimation& anim = rig.DefineAnimation(name, 0);
    float end = 0;
    int keys = 0;
    if (auto bones = j.find("bones"); bones != j.end()) {
        if (!bones->is_object()) return r.Fail(where + ": \"bones\" must be an object");
        for (const auto& [boneName, tl] : bones->items()) {
            SkeletonBoneTimeline t;
            t.bone = rig.FindBone(boneName);
            const std::string w = where + ", bone \"" + boneName + "\"";
            if (t.bone < 0) return r.Fail(w + " is unknown");
            if (!tl.is_object()) return r.Fail(w + " must hold an object");
            if (auto k = tl.find("rotate");
                k != tl.end() && !ReadKeys(r, *k, t.rotate, "angle", nullptr, 0, 1, w, keys))
                return false;
            if (auto k = tl.find("translate");
                k != tl.end() && !ReadKeys(r, *k, t.translate, "x", "y", 0, scale, w, keys))
                return false;
            if (auto k = tl.find("scale");
                k != tl.end() && !ReadKeys(r, *k, t.scale, "x", "y", 1, 1, w, keys))
                return false;
            for (const auto* v : {&t.rotate, &t.translate, &t.scale})
                if (!v->empty()) end = std::max(end, v->back().time);
            anim.bones.push_back(std::move(t));
        }
    }
    if (auto slots = j.find("slots"); slots != j.end()) {
        if (!slots->is_object()) return r.Fail(where + ": \"slots\" must be an object");
        for (const auto& [slotName, tl] : slots->items()) {
            SkeletonSlotTimeline t;
            t.slot = rig.FindSlot(slotName);
            const std::string w = where + ", slot \"" + slotName + "\"";
            if (t.slot < 0) return r.Fail(w + " is unknown");
            if (!tl.is_object()) return r.Fail(w + " must hold an object");
            if (auto k = tl.find("attachment"); k != tl.end()) {
                if (!k->is_array()) return r.Fail(w + ": \"attachment\" must be a list of keys");
                for (const auto& key : *k) {
                    if (!key.is_object()) return r.Fail(w + ": a key must be an object");
                    if (++keys > SkeletonLimits::kMaxKeys) return r.Fail(w + ": too many keys");
                    SkeletonAttachmentKey a;
                    if (!r.Time(key, a.time, w) || !r.Text(key, "name", a.name, w)) return false;
                    t.attachment.push_back(std::move(a));
                }
                std::stable_sort(t.attachment.begin(), t.attachment.end(),
                                 [](const auto& x, const auto& y) { return x.time < y.time; });
                if (!t.attachment.empty()) end = std::max(end, t.attachment.back().time);
            }
            if (auto k = tl.find("color"); k != tl.end()) {
                if (!k->is_array()) return r.Fail(w + ": \"color\" must be a list of keys");
                for (const auto& key : *k) {
                    if (!key.is_object()) return r.Fail(w + ": a key must be an object");
                    if (++keys > SkeletonLimits::kMaxKeys) return r.Fail(w + ": too many keys");
                    SkeletonColorKey c;
                    if (!r.Time(key, c.time, w) || !r.Colour(key, "color", c.color, w)) return false;
                    c.stepped = Reader::Stepped(key);
                    t.color.push_back(c);
                }
                std::stable_sort(t.color.begin(), t.color.end(),
                                 [](const auto& x, const auto& y) { return x.time < y.time; });
                if (!t.color.empty()) end = std::max(end, t.color.back().time);
            }
            anim.slots.push_back(std::move(t));
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) return r.Fail(where + ": \"events\" must be a list of keys");
        for (const auto& key : *events) {
            if (!key.is_object()) return r.Fail(where + ": an event key must be an object");
            if (++keys > SkeletonLimits::kMaxKeys) return r.Fail(where + ": too many keys");
            float t = 0;
            std::string ev;
            if (!r.Time(key, t, where) || !r.Text(key, "name", ev, where)) return false;
            if (!rig.AddKey(name, t, ev)) return r.Fail(where + ": event \"" + ev + "\" is unknown");
            end = std::max(end, t);
        }
    }
    float duration = end;
    if (j.contains("duration")) {
        if (!r.Number(j, "duration", duration, end, where)) return false;
        if (duration < 0 || duration > SkeletonLimits::kMaxTime)
            return r.Fail(where + ": the duration is out of range");
    }
    anim.duration = duration;
    return true;
}

}  // namespace

std::shared_ptr<SkeletonRig> SkeletonRig::Read(std::string_view bytes, std::string& error) {
    Json j;
    if (!ParseJsonBounded(bytes, j, error)) return nullptr;
    if (!j.is_object()) return (error = "the file must hold a JSON object", nullptr);
    Reader r{error};
    auto rig = std::make_shared<SkeletonRig>();
    std::string kind;
    if (!r.Text(j, "kind", kind, "the file")) return nullptr;
    if (kind != "skeleton")
        return (error = "the file is no skeleton (its \"kind\" is \"" + kind + "\")", nullptr);
    float scale = 1;
    if (!r.Number(j, "scale", scale, 1, "the file")) return nullptr;
    if (!(scale > 0)) return (error = "\"scale\" must be above 0", nullptr);
    bool ok = true;
    if (const Json* atlases = r.Array(j, "atlases", "the file", ok)) {
        for (const auto& a : *atlases) {
            if (!a.is_string()) return (error = "\"atlases\" must list text", nullptr);
            rig->atlasNames_.push_back(a.get<std::string>());
        }
    }
    const Json* bones = r.Array(j, "bones", "the file", ok);
    if (!ok) return nullptr;
    if (!bones || bones->empty()) return (error = "a skeleton needs at least one bone", nullptr);
    if (!ReadBones(r, *bones, *rig)) return nullptr;
    for (auto& b : rig->bones_) {
        b.x *= scale;
        b.y *= scale;
    }
    if (const Json* slots = r.Array(j, "slots", "the file", ok)) {
        if (slots->size() > static_cast<std::size_t>(SkeletonLimits::kMaxSlots))
            return (error = "more than " + std::to_string(SkeletonLimits::kMaxSlots) + " slots", nullptr);
        for (const auto& s : *slots) {
            if (!s.is_object()) return (error = "a slot must be an object", nullptr);
            SkeletonSlotData d;
            std::string bone;
            if (!r.Text(s, "name", d.name, "slot") || !r.Text(s, "bone", bone, "slot \"" + d.name + "\"") ||
                !r.Colour(s, "color", d.color, "slot \"" + d.name + "\"") ||
                !r.Text(s, "attachment", d.attachment, "slot \"" + d.name + "\""))
                return nullptr;
            if (d.name.empty()) return (error = "a slot has no name", nullptr);
            if (rig->FindSlot(d.name) >= 0)
                return (error = "slot \"" + d.name + "\" is listed twice", nullptr);
            d.bone = rig->FindBone(bone);
            if (d.bone < 0)
                return (error = "slot \"" + d.name + "\": bone \"" + bone + "\" is unknown", nullptr);
            rig->AddSlot(std::move(d));
        }
    }
    if (!ok) return nullptr;
    if (const Json* skins = r.Array(j, "skins", "the file", ok); skins && !ReadSkins(r, *skins, *rig, scale))
        return nullptr;
    if (!ok) return nullptr;
    rig->DefaultSkin();
    if (const Json* events = r.Array(j, "events", "the file", ok)) {
        for (const auto& e : *events) {
            if (!e.is_object()) return (error = "an event must be an object", nullptr);
            std::string name;
            if (!r.Text(e, "name", name, "event")) return nullptr;
            if (name.empty()) return (error = "an event has no name", nullptr);
            auto data = std::const_pointer_cast<SkeletonEventData>(rig->DefineEvent(name));
            float f = 0, i = 0;
            if (!r.Number(e, "int", i, 0, "event \"" + name + "\"") ||
                !r.Number(e, "float", f, 0, "event \"" + name + "\"") ||
                !r.Text(e, "string", data->stringValue, "event \"" + name + "\""))
                return nullptr;
            data->intValue = static_cast<int>(i);
            data->floatValue = f;
        }
    }
    if (!ok) return nullptr;
    if (const Json* anims = r.Array(j, "animations", "the file", ok)) {
        if (anims->size() > static_cast<std::size_t>(SkeletonLimits::kMaxAnimations))
            return (error = "too many animations", nullptr);
        for (const auto& a : *anims)
            if (!ReadAnimation(r, a, *rig, scale)) return nullptr;
    }
    if (!ok) return nullptr;
    if (auto mix = j.find("mix"); mix != j.end()) {
        if (!mix->is_object()) return (error = "\"mix\" must be an object", nullptr);
        float def = 0;
        if (!r.Number(*mix, "default", def, 0, "\"mix\"")) return nullptr;
        rig->mixes_ = std::make_shared<SkeletonMixTable>();
        rig->mixes_->defaultMix = std::max(0.0f, def);
        if (const Json* pairs = r.Array(*mix, "pairs", "\"mix\"", ok)) {
            for (const auto& p : *pairs) {
                if (!p.is_object()) return (error = "a mix pair must be an object", nullptr);
                std::string from, to;
                float seconds = 0;
                if (!r.Text(p, "from", from, "a mix pair") || !r.Text(p, "to", to, "a mix pair") ||
                    !r.Number(p, "duration", seconds, 0, "a mix pair"))
                    return nullptr;
                if (!rig->FindAnimation(from) || !rig->FindAnimation(to))
                    return (error = "mix pair \"" + from + "\" to \"" + to + "\" names an unknown animation",
                            nullptr);
                rig->mixes_->SetMix(from, to, seconds);
            }
        }
        if (!ok) return nullptr;
    }
    return rig;
}

}  // namespace engine
