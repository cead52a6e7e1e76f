/*
 * Changes the alpha or colour of a node's visual, over time or at once. A timed action builds a
 * Visual from the target, wraps it in Alpha (one float) or Tint (a whole colour) and hands that to
 * a ValueStepper, which RunTimed drives. Bind has to succeed before a colour is read or written,
 * because it chooses the component that the getters and setters then use. PFade takes another
 * path: it looks its components up itself in Act and keeps nothing afterwards.
 */
#include "scene/action/PFadeTo.h"

#include "engine/anim/SkeletonColorTarget.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "scene/action/TimedRun.h"

namespace PModule {

using engine::Color;

namespace {

// The one visual a timed fade or tint works on, held by reference so that its removal ends the
// action instead of being written through.
class Visual {
public:
    // Takes shared ownership of the node, so the pointer stays valid while the action runs even if
    // the node is removed meanwhile. A null node leaves node_ empty, which makes Bind fail.
    Visual(engine::Node* node, bool fade)
        : node_(node ? node->SharedAs<engine::Node>() : nullptr), fade_(fade) {}

    bool Bind() {
        if (!node_ || !node_->IsLive()) return false;
        // The assignments inside the conditions are deliberate: the first component found is kept
        // and the later pointers stay null. GetColor and SetColor test the pointers in this same
        // order, so a new kind of visual has to be added in all three places.
        if ((graphic_ = node_->GetComponent<engine::Graphic>())) return Hold(graphic_);
        // A canvas group carries only an alpha, so a tint passes over it and goes on to look for a
        // sprite renderer or skeleton.
        if (fade_ && (group_ = node_->GetComponent<engine::CanvasGroup>())) return Hold(group_);
        if ((sprite_ = node_->GetComponent<engine::SpriteRenderer>())) return Hold(sprite_);
        // The colour interface is cast to its component side because Live needs IsLive. If the
        // cast gives null, Hold returns false and binding fails.
        if ((skeleton_ = node_->GetComponent<engine::SkeletonColorTarget>()))
            return Hold(std::dynamic_pointer_cast<engine::Component>(skeleton_));
        return false;
    }
    // False until Bind has succeeded, since held_ is still empty then.
    bool Live() const { return held_ && held_->IsLive(); }
    bool IsSkeleton() const { return skeleton_ != nullptr; }

    Color GetColor() const {
        if (graphic_) return graphic_->GetColor();
        // White fills in for the colour a canvas group lacks; SetColor drops it again and stores
        // just the alpha.
        if (group_) return Color(1, 1, 1, group_->alpha);
        if (sprite_) return sprite_->color;
        // The last branch tests nothing: after a successful Bind with the other three pointers
        // null, skeleton_ must be set. Without that Bind it would dereference null.
        return skeleton_->GetSkeletonColor();
    }
    void SetColor(const Color& c) const {
        if (graphic_)
            graphic_->SetColor(c);
        else if (group_)
            group_->alpha = c.a;
        else if (sprite_)
            sprite_->color = c;
        else
            skeleton_->SetSkeletonColor(c);
    }
    float GetAlpha() const { return GetColor().a; }
    // Red, green and blue are read anew and written back unchanged.
    void SetAlpha(float a) const {
        // Setting 0.5 on (0.2, 0.4, 0.6, 1) writes (0.2, 0.4, 0.6, 0.5), so a colour change made
        // by other code between two steps survives the fade.
        Color c = GetColor();
        c.a = a;
        SetColor(c);
    }

private:
    bool Hold(std::shared_ptr<engine::Component> c) {
        held_ = std::move(c);
        return held_ != nullptr;
    }

    std::shared_ptr<engine::Node> node_;
    bool fade_;
    // The same object as the one typed pointer that is set, seen as a component so that Live needs
    // no branches.
    std::shared_ptr<engine::Component> held_;
    std::shared_ptr<engine::Graphic> graphic_;
    std::shared_ptr<engine::CanvasGroup> group_;
    std::shared_ptr<engine::SpriteRenderer> sprite_;
    std::shared_ptr<engine::SkeletonColorTarget> skeleton_;
};

struct Alpha {
    Visual visual;
    bool Bind() { return visual.Bind(); }
    bool Live() const { return visual.Live(); }
    float Get() const { return visual.GetAlpha(); }
    void Set(float a) const { visual.SetAlpha(a); }
};

// Passes the colour through whole, so a tint steps the alpha along with red, green and blue.
struct Tint {
    Visual visual;
    bool Bind() { return visual.Bind(); }
    bool Live() const { return visual.Live(); }
    Color Get() const { return visual.GetColor(); }
    void Set(const Color& c) const { visual.SetColor(c); }
};

using Fader = ValueStepper<float, Alpha>;
using Tinter = ValueStepper<Color, Tint>;

// The exact end alpha lands on a skeleton even when something else changed it meanwhile.
struct FadeToStepper : Fader {
    void Final() {
        // Other visuals keep what the last step wrote. Live is asked first because the skeleton
        // can be gone by the time the run ends.
        if (access.visual.IsSkeleton() && access.Live()) access.Set(value);
    }
};

}  // namespace

PFadeTo::PFadeTo(float t, float e, PEaseType p, bool a) : PActInterval(PActionType::FadeTo), endOpacity(e) {
    // These three are inherited members, which a constructor cannot name in its initializer list,
    // so they are assigned in the body.
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PFadeTo> PFadeTo::Create(float time, float endOpacity, PEaseType pEaseType, bool accurate) {
    return std::make_shared<PFadeTo>(time, endOpacity, pEaseType, accurate);
}

engine::Routine PFadeTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    // The false marks endOpacity as the value to reach; PFadeBy passes true to have its value
    // taken as an offset. Visual only stores the node here, and the component lookup waits for
    // Bind.
    return RunTimed(SelfAs<PFadeTo>(), FadeToStepper{Fader{Alpha{Visual(target, true)}, endOpacity, false}},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PFadeBy::PFadeBy(float t, float d, PEaseType p, bool a) : PActInterval(PActionType::FadeBy), deltaOpacity(d) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PFadeBy> PFadeBy::Create(float time, float deltaOpacity, PEaseType pEaseType, bool accurate) {
    return std::make_shared<PFadeBy>(time, deltaOpacity, pEaseType, accurate);
}

engine::Routine PFadeBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PFadeBy>(), Fader{Alpha{Visual(target, true)}, deltaOpacity, true},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PActionPtr PFadeBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PFadeBy&>(*r);
    // A fade by +0.3 becomes one by −0.3; duration, ease and stepping mode are left as they are.
    m.deltaOpacity = -m.deltaOpacity;
    return r;
}

PFade::PFade(float o) : PActInstant(PActionType::Fade), opacity(o) {}

std::shared_ptr<PFade> PFade::Create(float o) {
    return std::make_shared<PFade>(o);
}

void PFade::Act(engine::Node* target) {
    if (!target || !target->IsLive()) return;
    if (auto g = target->GetComponent<engine::Graphic>()) {
        // Graphic and skeleton colours go through a getter and a setter, so a copy is changed and
        // written back; the canvas group and sprite expose fields that can be assigned directly.
        Color c = g->GetColor();
        c.a = opacity;
        g->SetColor(c);
    }
    if (auto group = target->GetComponent<engine::CanvasGroup>()) group->alpha = opacity;
    if (auto sprite = target->GetComponent<engine::SpriteRenderer>()) sprite->color.a = opacity;
    if (auto skeleton = target->GetComponent<engine::SkeletonColorTarget>()) {
        Color c = skeleton->GetSkeletonColor();
        c.a = opacity;
        skeleton->SetSkeletonColor(c);
    }
}

PTintTo::PTintTo(float t, Color e, PEaseType p, bool a) : PActInterval(PActionType::TintTo), endColor(e) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PTintTo> PTintTo::Create(float time, Color endColor, PEaseType pEaseType, bool accurate) {
    return std::make_shared<PTintTo>(time, endColor, pEaseType, accurate);
}

engine::Routine PTintTo::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    // The false given to Visual rules out canvas groups, while the false after endColor marks it
    // as an end value.
    return RunTimed(SelfAs<PTintTo>(), Tinter{Tint{Visual(target, false)}, endColor, false},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PTintBy::PTintBy(float t, Color d, PEaseType p, bool a) : PActInterval(PActionType::TintBy), deltaColor(d) {
    time = t;
    pEaseType = p;
    accurate = a;
}

std::shared_ptr<PTintBy> PTintBy::Create(float time, Color deltaColor, PEaseType pEaseType, bool accurate) {
    return std::make_shared<PTintBy>(time, deltaColor, pEaseType, accurate);
}

engine::Routine PTintBy::Play(engine::Node* target, PActionEnd endCallback, PTimeCarry tleft) {
    return RunTimed(SelfAs<PTintBy>(), Tinter{Tint{Visual(target, false)}, deltaColor, true},
                    std::move(endCallback), CarryOr(std::move(tleft)));
}

PActionPtr PTintBy::Reverse(bool needClone) {
    auto r = PAction::Reverse(needClone);
    auto& m = static_cast<PTintBy&>(*r);
    // For example (0.2, 0, −0.1, 0.1) becomes (−0.2, 0, 0.1, 0.1).
    m.deltaColor = Color(-m.deltaColor.r, -m.deltaColor.g, -m.deltaColor.b, m.deltaColor.a);
    return r;
}

}  // namespace PModule
