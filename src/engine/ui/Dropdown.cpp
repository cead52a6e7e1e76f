/*
 * Keeps a list of options with a chosen index, mirrors the chosen option in the caption, and opens
 * a list of toggles to pick from. A click opens the list or closes it, and `list_` tells which
 * state holds. OpenList clones the template and makes one item per option; an item switched on
 * sets the value and then closes the list. Changes to the options or the value end in
 * RefreshShownValue, which keeps the caption in step.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Toggle.h"

namespace engine {

void Dropdown::AddOption(OptionData option) {
    options_.push_back(std::move(option));
    // The value may already point at a new option: the first one added to an empty list is index 0
    // and shows at once.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Reset directly and not through Set, so listeners aren't told.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // The empty case is split off because std::clamp needs a lower bound no greater than the
    // upper, which would be -1. With three options, 7 becomes 2 and -4 becomes 0.
    v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) return;
    auto keep = shared_from_this();  // a listener may destroy the drop-down
    value_ = v;
    // The caption is brought up to date before the listeners run, so they see the new state.
    RefreshShownValue();
    if (notify) valueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (TextElement* t = captionText.Get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage.Get()) {
        i->SetSprite(shown ? shown->image : nullptr);
        // An option without a picture, or no option at all, switches the image off.
        i->SetEnabled(shown && shown->image);
    }
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The open list is a sibling of the template, which need not lie below this node, so it is
    // closed explicitly.
    CloseList();
    Selectable::OnDisable();
}

void Dropdown::OnPointerEvent(PointerEventKind kind, PointerEventData& data) {
    if (kind != PointerEventKind::Click) return Selectable::OnPointerEvent(kind, data);
    if (data.button != 0 || !IsInteractable() || !IsActiveAndEnabled()) return;
    if (list_.Get())
        CloseList();
    else
        OpenList();
}

namespace {

// The names from `root` down to `n` ("" for the root itself; null when `n` is not below it).
std::optional<std::string> PathBelow(Node* root, Node* n) {
    std::string path;
    // Builds the path from the end, as in "Content/Item". If `root` isn't an ancestor the loop
    // runs off the top with `n` null, which the next test turns into no path.
    for (; n && n != root; n = n->GetParent()) path = path.empty() ? n->GetName() : n->GetName() + "/" + path;
    if (n != root) return std::nullopt;
    return path;
}

Node* At(Node* root, const std::optional<std::string>& path) {
    if (!path) return nullptr;
    return path->empty() ? root : root->Find(*path);
}

}  // namespace

void Dropdown::OpenList() {
    Node* tmpl = listTemplate.Get();
    // The clone is placed under the template's parent, so a template without one can't be opened.
    // A list that is already open stays as it is.
    if (list_.Get() || !tmpl || !tmpl->GetParent() || !IsActiveAndEnabled()) return;
    const auto toggles = tmpl->GetComponentsInSubtree<Toggle>(true);
    if (toggles.empty()) return;
    const auto& prototype = toggles.front();
    // Nodes of the template can't be used in its clone, so they are remembered as name paths and
    // looked up again there: the item from the list's root, the label and picture from the item.
    const auto itemPath = PathBelow(tmpl, prototype->GetNode());
    const auto labelPath =
        itemLabel.Get() ? PathBelow(prototype->GetNode(), itemLabel->GetNode()) : std::nullopt;
    const auto picturePath =
        itemPicture.Get() ? PathBelow(prototype->GetNode(), itemPicture->GetNode()) : std::nullopt;

    Engine& engine = Engine::Current();
    auto list = engine.Clone(tmpl, tmpl->GetParent());
    if (!list) return;
    list->SetName("Dropdown List");
    list_ = Ref<Node>::FromRaw(list.get());
    Node* item = At(list.get(), itemPath);
    // Each option's item is cloned beside the prototype. If the prototype were the list's root,
    // the copies would land outside the list. `list_` is already set, so CloseList can remove the
    // clone.
    if (!item || item == list.get()) return CloseList();
    // The listeners hold the drop-down weakly, so an item that outlives it neither keeps it alive
    // nor touches it afterwards.
    std::weak_ptr<base::Object> self = shared_from_this();
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        auto copy = engine.Clone(item, item->GetParent());
        copy->SetName("Item " + std::to_string(i) + ": " + options_[i].text);
        copy->SetActive(true);
        if (Node* n = At(copy.get(), labelPath))
            if (auto t = n->GetComponent<TextElement>()) t->SetText(options_[i].text);
        if (Node* n = At(copy.get(), picturePath))
            if (auto p = n->GetComponent<Image>()) {
                p->SetSprite(options_[i].image);
                p->SetEnabled(options_[i].image != nullptr);
            }
        auto toggle = copy->GetComponent<Toggle>();
        // Set silently and before the listener is added, so opening the list doesn't count as a
        // choice.
        toggle->SetIsOnWithoutNotify(i == value_);
        toggle->ValueChanged().Add([self, i](bool on) {
            auto d = std::static_pointer_cast<Dropdown>(self.lock());
            // A toggle going off is no choice; it is the one switched on that carries the new
            // index.
            if (!d || !on) return;
            d->SetValue(i);
            d->CloseList();
        });
    }
    // The prototype goes after the loop, since every item is cloned from it.
    item->SetActive(false);
    engine.Destroy(item);
    // Activated last, when all the items are filled in.
    list->SetActive(true);
}

void Dropdown::CloseList() {
    Node* list = list_.Get();
    // Cleared before the list is destroyed, so the drop-down already counts as closed; a second
    // call then finds nothing to do.
    list_ = {};
    if (list) Engine::Current().Destroy(list);
}

void RegisterDropdownTypes() {
    static bool done = false;
    // Later calls do nothing, so the class is registered once per process.
    if (done) return;
    done = true;
    ComponentClass<Dropdown>("engine.Dropdown", "engine")
        .Base<Selectable>()
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("listTemplate", &Dropdown::listTemplate)
        .Field("itemLabel", &Dropdown::itemLabel)
        .Field("itemPicture", &Dropdown::itemPicture)
        .Method("OpenList", &Dropdown::OpenList)
        .Method("CloseList", &Dropdown::CloseList)
        .Property("openedList", [](Dropdown& d) { return Ref<Node>::FromRaw(d.OpenedList()); })
        .Property("value", &Dropdown::GetValue, &Dropdown::SetValue)
        .Property("optionCount", [](Dropdown& d) { return static_cast<int>(d.GetOptions().size()); })
        .Method("GetOptionText",
                [](Dropdown& d, int i) {
                    // An index out of range reads as an empty string.
                    const auto& o = d.GetOptions();
                    return i >= 0 && i < static_cast<int>(o.size()) ? o[i].text : std::string();
                })
        .Params({"index"})
        .Method("AddOption",
                [](Dropdown& d, std::string text, SpritePtr image) {
                    d.AddOption({std::move(text), std::move(image)});
                },
                {base::Value()})
        .Params({"text", "image"})
        .Method("ClearOptions", &Dropdown::ClearOptions)
        .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .Params({"input"})
        .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
        .Method("AddValueChangedListener",
                [](Dropdown& d, std::function<void(int)> f) { return d.ValueChanged().Add(std::move(f)); })
        .Params({"call"})
        .Method("RemoveValueChangedListener",
                [](Dropdown& d, std::uint32_t id) { return d.ValueChanged().Remove(id); })
        .Params({"id"})
        .Method("RemoveAllValueChangedListeners", [](Dropdown& d) { d.ValueChanged().Clear(); });
}

}  // namespace engine
