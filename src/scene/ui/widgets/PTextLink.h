#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace PModule {

// Copies the text of the text on its node to the texts bound to it, at the end of the frame in
// which the source's mesh was rebuilt (that is after every change of its text or layout). Only
// bound texts of the source's kind follow it; binding sets a text once, whatever its kind.
class PTextLink : public engine::Component, public engine::MeshEffect {
public:
    engine::Ref<engine::Text> sourceText;
    engine::Ref<engine::RichText> sourceRichText;
    int sourceKind = 0;
    std::vector<engine::Ref<engine::Text>> texts1;
    std::vector<engine::Ref<engine::RichText>> texts2;

    bool BindText(engine::Node* node);
    bool BindText(engine::Text* text);
    bool UnbindText(engine::Node* node);
    bool UnbindText(engine::Text* text);
    bool BindTmp(engine::Node* node);
    bool BindTmp(engine::RichText* text);
    bool UnbindTmp(engine::Node* node);
    bool UnbindTmp(engine::RichText* text);
    void Refresh();

    // The source's current text ("" without a source).
    std::string SourceString() const;

    void Awake() override;
    void EditMesh(engine::VertexList& mesh) override;
};

}  // namespace PModule
