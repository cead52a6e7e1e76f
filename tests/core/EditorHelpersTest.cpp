/*
 * Covers three helpers: plural texts, attributes attached to a registered field, and the component
 * that calls a list of listeners. The last two tests register the core types first, since they
 * look types up by name or load them from a scene. The listener test mixes entries loaded from
 * JSON with functions added in code and runs them all with one Invoke.
 */
#include <gtest/gtest.h>

#include "base/Bind.h"
#include "core/CoreTypes.h"
#include "core/EditorLabels.h"
#include "core/PDebug.h"
#include "core/PProperty.h"
#include "core/SceneListeners.h"
#include "engine/object/Engine.h"
#include "engine/object/TypeBinding.h"
#include "engine/ui/Graphic.h"
#include "support/World.h"

namespace {

using engine::Node;
using PModule::InvokeEventFromInspector;
using PModule::PInspectorUtility;

// Only a count of exactly 1 takes the singular; 0 and -1 take the plural.
TEST(EditorHelpers, PluralTextsAndTheEmDash) {
    EXPECT_EQ(PInspectorUtility::Pluralize(1, "item", "items"), "1 item");
    EXPECT_EQ(PInspectorUtility::Pluralize(0, "item", "items"), "0 items");
    EXPECT_EQ(PInspectorUtility::Pluralize(-1, "item", "items"), "-1 items");
    EXPECT_EQ(PInspectorUtility::PluralThenS(1), "");
    EXPECT_EQ(PInspectorUtility::PluralThenS(2), "s");
    EXPECT_EQ(PInspectorUtility::EmDash, "\xE2\x80\x94");
}

struct Chooser : base::Object {
    std::string skin;
};

TEST(EditorHelpers, PropertyAttributesTravelWithTheirRegisteredField) {
    PModule::RegisterCoreTypes();
    // Attribute belongs to the field added just before it, so the order of the chained calls
    // matters. The type stays in the process-wide registry after the test.
    base::ClassBuilder<Chooser>("Tests.Chooser", base::TypeKind::Plain, "Tests")
        .Field("skin", &Chooser::skin)
        .Attribute(std::make_shared<PModule::PProperty>("skin_", "skins", false, true));
    const base::FieldInfo* f = base::TypeRegistry::Instance()
                                   .FindByFullName("Tests.Chooser")
                                   ->FindField("skin", base::Bind::Instance | base::Bind::Public);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->attributes.size(), 1u);
    // The field keeps its attributes under a common base type, so a reader has to cast to the one
    // it wants and cope with null when it is another kind.
    auto p = std::dynamic_pointer_cast<PModule::PPropertyBase>(f->attributes[0]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->startsWith, "skin_");
    EXPECT_EQ(p->dataField, "skins");
    EXPECT_FALSE(p->includeNone);
    EXPECT_TRUE(p->fallbackToTextField);
    // includeNone is true by default; the false seen above therefore came from the constructor
    // argument.
    EXPECT_TRUE(PModule::PPropertyBase().includeNone);
    const base::TypeInfo* t = base::TypeRegistry::Instance().FindByFullName("PModule.PProperty");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->FindField("fallbackToTextField", base::Bind::Instance | base::Bind::Public));
}

TEST(EditorHelpers, InvokeCallsListenersFromCodeScriptsAndTemplatesInOrder) {
    PModule::RegisterCoreTypes();
    test::World w;
    test::ConsoleCapture console;
    // The four listeners are a node method with an argument, a component method, a target that
    // does not exist, and a method that does not exist on an entry without a target. The bad ones
    // are loaded like the others, so the list has four entries.
    const char* scene = R"({
      "name": "Ui",
      "nodes": [ { "name": "Root",
                   "components": [ { "type": "PModule.InvokeEventFromInspector", "properties": { "Event": [
                       { "target": "Child", "method": "SetActive", "args": [false] },
                       { "target": "Child", "component": "engine.Image", "method": "SizeToPixels" },
                       { "target": "Nowhere", "method": "SetActive", "args": [true] },
                       { "method": "NoSuchMethod" } ] } } ],
                   "children": [ { "name": "Child", "components": [ { "type": "engine.Image" } ] } ] } ]
    })";
    std::string err;
    Node* root = w.LoadSceneJson(scene, err);
    ASSERT_TRUE(root) << err;
    auto inv = root->GetComponent<InvokeEventFromInspector>();
    ASSERT_TRUE(inv);
    ASSERT_EQ(inv->Event.size(), 4u);
    std::vector<std::string> order;
    // One function goes before the loaded entries and one after them. "last" is reached only if
    // Invoke gets past both failing listeners.
    inv->Event.insert(
        inv->Event.begin(),
        base::Value(base::MakeFunction([&](std::span<const base::Value>) { order.push_back("first"); })));
    inv->Event.push_back(
        base::Value(base::MakeFunction([&](std::span<const base::Value>) { order.push_back("last"); })));
    inv->Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last"}))
        << "failing listeners do not stop the others";
    // Shows that the loaded SetActive entry really ran, with its false argument.
    EXPECT_FALSE(root->Find("Child")->ActiveFlag());
    const std::string text = console.Text();
    EXPECT_NE(text.find("no node \"Nowhere\""), std::string::npos) << text;
    EXPECT_NE(text.find("NoSuchMethod"), std::string::npos) << text;

    // This one sits on no node and has no listeners; Invoke has to manage without either.
    InvokeEventFromInspector empty;
    empty.Invoke();
}

}  // namespace
