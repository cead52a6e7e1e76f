/*
 * Clones the animated models listed in objs into a grid under a root node and plays animations on
 * one copy or on all. Copies are tied to their records by name alone. SetTarget picks a copy,
 * building the grid if that name is missing, and SetTargetByName then sets layers, cameras and HUD
 * buttons to match. The buttons lead back into PlayAnim_Tar for a single target or PlayAnim_All
 * for the whole grid, while PlayAnim takes a text command and addresses a copy by position.
 */
#include "tools/PUnitTest_Anim.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/device/Console.h"
#include "engine/object/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSkeleton.h"
#include "tools/PUnitHud.h"

namespace PModule {

namespace {

constexpr const char* kCountError = "参数数量错误：文件id 动画名";
constexpr const char* kNumberError = "参数格式错误：文件id必须为数字";
constexpr const char* kRangeError = "参数格式错误：文件id大于场景中对象数量";
constexpr const char* kKindError = "动画格式错误：既不是Animator又不是Spine";

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

// A whole number with optional blanks around it and an optional sign; nothing else.
bool ParseInt(std::string_view s, long long& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is removed here; the digit test then
    // rejects "+-5" and a lone "+".
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: the error code catches empty text and values out of range, the end
    // position catches leftovers as in "12a".
    return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        // Empty parts are kept, so "1$run$" gives "1", "run" and "", and empty text gives one
        // empty part.
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The skeleton on the node that has an animation state of its own, or null.
engine::SkeletonState* AnimationStateOf(engine::Node* n) {
    for (const auto& c : n->Components()) {
        if (!c->IsLive()) continue;
        if (auto* a = dynamic_cast<engine::AnimatedSkeleton*>(c.get()))
            if (a->AnimationState()) return a->AnimationState().get();
    }
    return nullptr;
}

// A copy gets the rigs of the template's skeletons (copies carry registered fields only); the
// two trees match node for node right after copying.
template <class S>
void CopyRig(engine::Node* from, engine::Node* to) {
    auto a = from->GetComponents<S>();
    auto b = to->GetComponents<S>();
    // Skeletons are paired by their order on the node; a rig the copy already has is left alone.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i]->GetRig() && !b[i]->GetRig()) b[i]->SetRig(a[i]->GetRig());
}

void CopySkeletonRigs(engine::Node* from, engine::Node* to) {
    CopyRig<engine::WorldSkeleton>(from, to);
    CopyRig<engine::UiSkeleton>(from, to);
    // Children are paired by index, so this must run before anything adds, removes or reorders
    // nodes in the copy.
    for (std::size_t i = 0; i < from->GetChildCount() && i < to->GetChildCount(); ++i)
        CopySkeletonRigs(from->GetChild(i), to->GetChild(i));
}

}  // namespace

PUnitTest_Anim* PUnitTest_Anim::Find() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (engine::Node* n : e->AllNodes())
        if (auto b = n->GetComponent<PUnitTest_Anim>()) return b.get();
    return nullptr;
}

engine::Node* PUnitTest_Anim::GetRootNode() {
    // Uses the cached root, then a live child with the root's name, and creates one only when both
    // fail, so repeated calls don't pile up roots.
    if (engine::Node* r = rootNode.Get()) return r;
    engine::Node* self = GetNode();
    if (!self) return nullptr;
    for (const auto& c : self->Children())
        if (c->IsLive() && c->GetName() == kRootName) {
            rootNode = engine::Ref<engine::Node>(c);
            return c.get();
        }
    auto made = engine::Node::Create(kRootName, self);
    rootNode = engine::Ref<engine::Node>(made);
    return made.get();
}

std::vector<engine::Node*> PUnitTest_Anim::GetAnimObjs() {
    std::vector<engine::Node*> out;
    engine::Node* root = GetRootNode();
    if (!root) return out;
    // Children without the copy prefix are ignored, so other nodes may sit under the root without
    // being moved, hidden or destroyed. The order of this list is what PlayAnim's ids count.
    for (const auto& c : root->Children())
        if (c->IsLive() && !c->IsBeingDestroyed() && StartsWith(c->GetName(), kCopyPrefix))
            out.push_back(c.get());
    return out;
}

engine::Node* PUnitTest_Anim::GetAnimObjByName(const std::string& name) {
    for (engine::Node* n : GetAnimObjs())
        if (n->GetName() == name) return n;
    return nullptr;
}

PUnitTest_AnimItemPtr PUnitTest_Anim::GetAnimItem(const std::string& tarName) const {
    // Compares the name of the model, which its copy shares, so the name of a copy leads to its
    // record.
    for (const auto& item : objs)
        if (item && item->animObj && item->animObj->GetName() == tarName) return item;
    return nullptr;
}

engine::Node* PUnitTest_Anim::RefreshAnimObjs(const std::string& tarName) {
    // GetAnimObjs returns a separate list, so destroying nodes doesn't disturb this loop.
    // Immediate removal also keeps old copies from being found by name beside the new ones.
    for (engine::Node* n : GetAnimObjs()) engine::DestroyImmediate(n);
    engine::Node* root = GetRootNode();
    engine::Node* found = nullptr;
    const int cols = Columns();
    for (std::size_t i = 0; i < objs.size() && root; ++i) {
        engine::Node* model = objs[i] ? objs[i]->animObj.Get() : nullptr;
        if (!model) continue;
        auto copy = engine::Engine::Current().Clone(model, root);
        if (!copy) continue;
        CopySkeletonRigs(model, copy.get());
        const int k = static_cast<int>(i);
        // The cell follows the record's index, so a record without a model leaves a gap. With
        // padding (2, 3) and 4 columns, record 5 is in column 1, row 1, and lands at (2, 0, 3).
        copy->SetPosition(engine::Vector3(static_cast<float>(m_Padding.x * (k % cols)), 0,
                                          static_cast<float>(m_Padding.y * (k / cols))));
        copy->SetRotation(engine::Quaternion::identity);
        // Name lookups depend on this. The model's name must start with kCopyPrefix, or
        // GetAnimObjs won't see the copy.
        copy->SetName(model->GetName());
        if (!tarName.empty() && copy->GetName() == tarName) found = copy.get();
    }
    // Without a name this is a plain rebuild, and the view is set up again for the current target.
    // With a name the caller does that step itself, as SetTarget does.
    if (tarName.empty()) {
        engine::Node* target = tarObj.Get();
        SetTargetByName(target ? target->GetName() : std::string());
        return nullptr;
    }
    return found;
}

void PUnitTest_Anim::RefreshAnimObjsPos() {
    // Zero or fewer columns would break the remainder and division below, so the field itself is
    // corrected to 1.
    if (m_ColNum <= 0) m_ColNum = 1;
    int i = 0;
    for (engine::Node* n : GetAnimObjs()) {
        n->SetLocalPosition(engine::Vector3(static_cast<float>(m_Padding.x * (i % m_ColNum)), 0,
                                            static_cast<float>(m_Padding.y * (i / m_ColNum))));
        // Counts copies and not records, so gaps left by empty records close up here.
        ++i;
    }
}

engine::Node* PUnitTest_Anim::GetOrCreateTarObj(const std::string& tarName) {
    if (engine::Node* n = GetAnimObjByName(tarName)) return n;
    // A missing name rebuilds the whole grid, so pointers to earlier copies are no longer valid
    // after this call.
    return RefreshAnimObjs(tarName);
}

void PUnitTest_Anim::SetTarget(const std::string& nm) {
    engine::Node* target = tarObj.Get();
    if (nm.empty()) {
        if (!target) return;
        tarObj = {};
    } else {
        // Choosing the current target again returns early and leaves its buttons and cameras as
        // they are.
        if (target && target->GetName() == nm) return;
        tarObj = engine::Ref<engine::Node>::FromRaw(GetOrCreateTarObj(nm));
    }
    // Read back from the reference: if no copy could be made, the name is empty and the view shows
    // the whole grid.
    engine::Node* now = tarObj.Get();
    SetTargetByName(now ? now->GetName() : std::string());
}

void PUnitTest_Anim::SetTargetByName(const std::string& tarName) {
    const int water = engine::LayerNames::LayerOf(kHideLayer);
    engine::Node* targetCopy = nullptr;
    for (engine::Node* n : GetAnimObjs()) {
        // An empty name puts every copy on layer 0. Otherwise only the matching copy goes there
        // and the others move to the hide layer, or keep their layer when LayerOf gives a negative
        // number.
        if (tarName.empty() || n->GetName() == tarName) {
            n->SetLayer(0);
            if (!tarName.empty()) targetCopy = n;
        } else if (water >= 0) {
            n->SetLayer(water);
        }
    }
    engine::VirtualCamera* cam = GetCam(1);
    PUnitHud* hud = PUnitHud::Find();
    engine::Ref<PUnitTest_Anim> self = engine::Ref<PUnitTest_Anim>::FromRaw(this);
    if (targetCopy) {
        if (cam) {
            cam->follow = engine::Ref<engine::Node>::FromRaw(targetCopy);
            cam->lookAt = engine::Ref<engine::Node>::FromRaw(targetCopy);
        }
        SetCamPriority(1);
        auto item = GetAnimItem(tarName);
        // The HUD and the record are optional; without them the camera change above still stands.
        if (item && hud)
            if (auto buttons = hud->CreateBtns(item->anim))
                for (auto& [name, button] : *buttons)
                    if (button)
                        button->OnClick().Add([self, anim = name] {
                            // The handler passes no node, so it plays on whatever tarObj holds at
                            // click time, and does nothing once the bench is gone.
                            if (self) self->PlayAnim_Tar(anim);
                        });
        return;
    }
    if (cam) {
        cam->follow = {};
        cam->lookAt = {};
    }
    SetCamPriority(2);
    if (!hud) return;
    std::vector<std::string> names;
    // With maxAnimNum = 3 the labels are "1", "2" and "3". Zero or less gives an empty list, which
    // still clears the old buttons.
    for (int i = 1; i <= maxAnimNum; ++i) names.push_back(std::to_string(i));
    if (auto buttons = hud->CreateBtns(names))
        for (auto& [name, button] : *buttons)
            if (button) {
                // The keys come from to_string above, so stoi can't fail. The map sorts them as
                // text, "10" before "2", hence the number is taken from the key and not from the
                // position.
                const int idx = std::stoi(name);
                button->OnClick().Add([self, idx] {
                    if (self) self->PlayAnim_All(idx);
                });
            }
}

void PUnitTest_Anim::PlayAnim(const std::string& argsStr) {
    // "2$run$1" addresses the second copy and the animation "run"; the optional third part matters
    // only for skeletons, where exactly "1" passes true to PlayAnimation.
    const std::vector<std::string> parts = Split(argsStr, '$');
    if (parts.size() < 2) {
        engine::Console::Write(kCountError);
        return;
    }
    long long id = 0;
    if (!ParseInt(parts[0], id)) {
        engine::Console::Write(kNumberError);
        return;
    }
    const std::vector<engine::Node*> copies = GetAnimObjs();
    // Ids start at 1, so the check must come before the subtraction and index below.
    if (id < 1 || id > static_cast<long long>(copies.size())) {
        engine::Console::Write(kRangeError);
        return;
    }
    engine::Node* copy = copies[static_cast<std::size_t>(id - 1)];
    // An animator takes precedence over a skeleton on the same node, and the name is then raised
    // as a trigger.
    if (auto animator = copy->GetComponent<engine::Animator>()) {
        animator->RaiseTrigger(parts[1]);
        return;
    }
    if (copy->GetComponent<engine::SkeletonColorTarget>()) {
        if (engine::SkeletonState* state = AnimationStateOf(copy))
            state->PlayAnimation(0, parts[1], parts.size() > 2 && parts[2] == "1");
        return;
    }
    engine::Console::Write(kKindError);
}

void PUnitTest_Anim::PlayAnim_Tar(const std::string& anim, engine::Node* tar) {
    // A live node from the caller comes before the current target; with neither, the call ends
    // silently.
    engine::Node* n = tar && tar->IsLive() ? tar : tarObj.Get();
    if (!n) return;
    if (auto animator = n->GetComponent<engine::Animator>()) {
        animator->RaiseTrigger(anim);
        return;
    }
    if (engine::SkeletonState* state = AnimationStateOf(n)) {
        state->PlayAnimation(0, anim, true);
        return;
    }
    engine::Console::Write(kKindError);
}

void PUnitTest_Anim::PlayAnim_All(std::int32_t idx) {
    if (idx < 1) return;
    const auto records = objs;  // a play may change the list
    for (const auto& item : records) {
        if (!item || !item->animObj) continue;
        engine::Node* copy = GetAnimObjByName(item->animObj->GetName());
        // idx starts at 1: with "idle" and "run" listed, 2 plays "run". A record with fewer
        // animations is skipped, while the others still play.
        if (copy && static_cast<std::size_t>(idx) <= item->anim.size())
            PlayAnim_Tar(item->anim[static_cast<std::size_t>(idx - 1)], copy);
    }
}

engine::VirtualCamera* PUnitTest_Anim::GetCam(std::int32_t id) {
    // The full name must match here, whereas SetCamPriority compares only the part after the last
    // underscore.
    const std::string want = kCamPrefix + std::to_string(id);
    for (engine::VirtualCamera* v : engine::VirtualCamera::AllLoaded())
        if (v->GetNode() && v->GetNode()->GetName() == want) return v;
    return nullptr;
}

void PUnitTest_Anim::SetCamPriority(std::int32_t id) {
    const std::string want = std::to_string(id);
    for (engine::VirtualCamera* v : engine::VirtualCamera::AllLoaded()) {
        // The conditional yields a temporary string, which the const reference keeps alive until
        // the end of the loop body.
        const std::string& name = v->GetNode() ? v->GetNode()->GetName() : std::string();
        const std::size_t at = name.rfind('_');
        // A name ending in "_12" matches id 12 but not id 2; a name without an underscore is
        // compared whole. Every loaded camera is set, so the previous choice falls back to 1.
        v->priority = (at == std::string::npos ? name : name.substr(at + 1)) == want ? 2 : 1;
    }
}

}  // namespace PModule
