/*
 * Mirrors the string of one text component into bound labels. Awake picks the source, a plain text
 * before a rich one, and EditMesh calls Refresh, which starts a routine that writes the labels at
 * the end of the frame. Binding writes a label at once if there is a source.
 */
#include "scene/ui/widgets/PTextLink.h"

#include "engine/object/Node.h"
#include "engine/object/Routine.h"
#include "scene/ui/widgets/LinkTargets.h"

namespace PModule {

namespace {

// Waits for the end of the frame, then writes the text into the labels still there.
template <class T>
engine::Routine CopyAtEndOfFrame(std::vector<engine::Ref<T>> labels, std::string text) {
    // Labels and text are by-value parameters because the coroutine outlives the call that starts
    // it. A label unbound before the frame ends is therefore still written, and one bound
    // meanwhile isn't in this copy.
    co_await engine::WaitForEndOfFrame{};
    for (const auto& l : labels)
        if (T* label = l.Get()) label->SetText(text);
}

}  // namespace

void PTextLink::Awake() {
    if (auto t = GetComponent<engine::Text>()) {
        sourceText = t;
        sourceKind = 1;
    } else if (auto r = GetComponent<engine::RichText>()) {
        sourceRichText = r;
        sourceKind = 2;
    }
    // Labels listed before Awake get the text without waiting for a mesh edit.
    Refresh();
}

void PTextLink::EditMesh(engine::VertexList&) {
    // The vertices stay as they are; the call just signals that the mesh is being rebuilt.
    Refresh();
}

std::string PTextLink::SourceString() const {
    // If the source component is gone, `sourceKind` keeps its value and the result is empty.
    if (sourceKind == 1)
        if (const engine::Text* t = sourceText.Get()) return t->GetText();
    if (sourceKind == 2)
        if (const engine::RichText* t = sourceRichText.Get()) return t->GetText();
    return {};
}

void PTextLink::Refresh() {
    if (sourceKind == 1 && sourceText && !texts1.empty())
        StartRoutine(CopyAtEndOfFrame(texts1, sourceText->GetText()));
    else if (sourceKind == 2 && sourceRichText && !texts2.empty())
        StartRoutine(CopyAtEndOfFrame(texts2, sourceRichText->GetText()));
}

bool PTextLink::BindText(engine::Text* text) {
    // The label is used only after Add has accepted it.
    if (!LinkTargets::Add(texts1, text)) return false;
    // Without a source there is nothing to copy; the label keeps its text.
    if (sourceKind != 0) text->SetText(SourceString());
    return true;
}

bool PTextLink::BindText(engine::Node* node) {
    return BindText(LinkTargets::On<engine::Text>(node));
}

bool PTextLink::UnbindText(engine::Text* text) {
    return LinkTargets::Drop(texts1, text);
}

bool PTextLink::UnbindText(engine::Node* node) {
    return UnbindText(LinkTargets::On<engine::Text>(node));
}

bool PTextLink::BindTmp(engine::RichText* text) {
    if (!LinkTargets::Add(texts2, text)) return false;
    // Without a source there is nothing to copy; the label keeps its text.
    if (sourceKind != 0) text->SetText(SourceString());
    return true;
}

bool PTextLink::BindTmp(engine::Node* node) {
    return BindTmp(LinkTargets::On<engine::RichText>(node));
}

bool PTextLink::UnbindTmp(engine::RichText* text) {
    return LinkTargets::Drop(texts2, text);
}

bool PTextLink::UnbindTmp(engine::Node* node) {
    return UnbindTmp(LinkTargets::On<engine::RichText>(node));
}

}  // namespace PModule
