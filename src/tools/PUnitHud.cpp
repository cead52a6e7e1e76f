/*
 * Fills a canvas area with buttons cloned from a model node and wires buttons already present
 * there to the animation bench. The canvas, "Content" and "Model" nodes are found by name on first
 * use and kept in references that are searched again once they are empty. CreateBtns returns the
 * new buttons without click handlers; the caller adds those. Awake instead connects the buttons it
 * finds, reading each label as an animation name or a number.
 */
#include "tools/PUnitHud.h"

#include "engine/object/Engine.h"
#include "engine/ui/Text.h"
#include "tools/PUnitTest_Anim.h"

namespace PModule {

namespace {

template <class T>
std::shared_ptr<T> FirstInSubtree(engine::Node* n) {
    auto all = n->GetComponentsInSubtree<T>();
    return all.empty() ? nullptr : all.front();
}

// A whole number written in decimal, nothing else; false for anything else.
bool ParseButtonNumber(const std::string& s, int& out) {
    // Nine digits at most keep the value at or below 999999999, which fits a 32-bit int, so the
    // sum below can't overflow. "12" goes 0, 1, 12.
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

PUnitHud* PUnitHud::Find() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (engine::Node* n : e->AllNodes())
        if (auto h = n->GetComponent<PUnitHud>()) return h.get();
    return nullptr;
}

engine::Canvas* PUnitHud::GetCanvas() {
    if (engine::Canvas* c = canvasCache.Get()) return c;
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    // Takes the first canvas on a node active in the tree and remembers it; the cached one is
    // later returned without testing again whether it is active.
    for (engine::Node* n : e->AllNodes())
        if (n->ActiveInTree())
            if (auto c = n->GetComponent<engine::Canvas>()) {
                canvasCache = engine::Ref<engine::Canvas>(c);
                return c.get();
            }
    return nullptr;
}

engine::Node* PUnitHud::GetNodeFromChild(engine::Node* t, const std::string& name) {
    if (!t || !t->IsLive()) return nullptr;
    if (t->GetName() == name) return t;
    // All direct children are compared before any is searched deeper, so a direct child wins over
    // a deeper match under an earlier sibling.
    for (const auto& c : t->Children())
        if (c->IsLive() && c->GetName() == name) return c.get();
    for (const auto& c : t->Children())
        if (engine::Node* found = GetNodeFromChild(c.get(), name)) return found;
    return nullptr;
}

engine::Node* PUnitHud::GetUiChildByName(const std::string& nm, engine::Ref<engine::Node>& r) {
    // A filled reference is returned without comparing its name to nm, so each reference must
    // serve one name only. A miss stores null, and the next call searches again.
    if (engine::Node* n = r.Get()) return n;
    engine::Canvas* canvas = GetCanvas();
    if (!canvas) return nullptr;
    engine::Node* found = GetNodeFromChild(canvas->GetNode(), nm);
    r = engine::Ref<engine::Node>::FromRaw(found);
    return found;
}

void PUnitHud::RemoveAllChildren(engine::Node* t, bool destroyLater) {
    if (!t || !t->IsLive()) return;
    const auto children = t->Children();  // immediate destruction detaches them
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (destroyLater)
            engine::Destroy(it->get());
        else
            engine::DestroyImmediate(it->get());
    }
}

std::optional<PUnitHud::Buttons> PUnitHud::CreateBtns(const std::optional<std::vector<std::string>>& arr) {
    // Old buttons go first and at once, even when arr is none, so calling with no names simply
    // clears the area. The lookup also fills contentCache, which is read below.
    if (engine::Node* content = GetUiChildByName("Content", contentCache)) RemoveAllChildren(content, false);
    if (!arr) return std::nullopt;
    engine::Node* model = GetUiChildByName("Model", modelCache);
    if (!model) return std::nullopt;
    engine::Node* content = contentCache.Get();
    Buttons buttons;
    for (const std::string& name : *arr) {
        auto copy = engine::Engine::Current().Clone(model, content);
        if (!copy) continue;
        // Makes the copy visible even when the model itself is kept inactive.
        copy->SetActive(true);
        auto button = FirstInSubtree<engine::Button>(copy.get());
        if (!button) continue;
        if (auto text = FirstInSubtree<engine::TextElement>(copy.get())) text->SetText(name);
        buttons.emplace(name, engine::Ref<engine::Button>(button));  // a repeated name keeps the first
    }
    return buttons;
}

void PUnitHud::Awake() {
    engine::Node* content = GetUiChildByName("Content", contentCache);
    PUnitTest_Anim* bench = PUnitTest_Anim::Find();
    if (!content || !bench) return;
    // The mode is fixed here for all clicks: with a live target at this moment a label is an
    // animation name, otherwise an animation number. Later changes of the target don't switch it.
    const bool hadTarget = bench->tarObj.IsLive();
    const auto benchRef = engine::Ref<PUnitTest_Anim>::FromRaw(bench);
    for (const auto& button : content->GetComponentsInSubtree<engine::Button>()) {
        auto text = FirstInSubtree<engine::TextElement>(button->GetNode());
        if (!text) continue;
        engine::Ref<engine::TextElement> textRef(text);
        button->OnClick().Add([benchRef, textRef, hadTarget] {
            // Both references are resolved at click time, and the label is read then too, so a
            // changed text takes effect and a destroyed bench or label makes the click do nothing.
            PUnitTest_Anim* b = benchRef.Get();
            engine::TextElement* t = textRef.Get();
            if (!b || !t) return;
            if (hadTarget) {
                b->PlayAnim_Tar(t->GetText());
                return;
            }
            int idx = 0;
            // Labels that are not plain numbers are ignored; "0" parses, but PlayAnim_All rejects
            // it.
            if (ParseButtonNumber(t->GetText(), idx)) b->PlayAnim_All(idx);
        });
    }
}

}  // namespace PModule
