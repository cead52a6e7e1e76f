/*
 * Tints a node tree and checks which colours change and what a rollback restores. The third
 * argument of RecursivelyChildrenColor asks for the old colours to be recorded; the fourth chooses
 * between multiplying by the tint and setting it. The record is kept on a bundle component of the
 * root, exists from the first recorded tint until the rollback, and is what
 * CheckRecursivelyChildrenColor reports.
 */
#include <gtest/gtest.h>

#include "core/EngineExt.h"
#include "core/PNodeBdlBase.h"
#include "core/PNodeUpdateBdl.h"
#include "engine/anim/SkeletonColorTarget.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/World.h"

namespace {

using engine::Color;
using engine::Node;
using PModule::EngineExt;

// A minimal component that offers its colour through the SkeletonColorTarget interface, so the
// tint has to find it by that interface and not by a known class.
class Skeleton : public engine::Component, public engine::SkeletonColorTarget {
public:
    Color color{0.2f, 0.4f, 0.6f, 1};
    Color GetSkeletonColor() const override { return color; }
    void SetSkeletonColor(Color c) override { color = c; }
};

// A tree with one colour target of each kind.
struct Tree {
    // Must stay the first member: the initialisers below hang their nodes under it, and members
    // are initialised in order of declaration.
    std::shared_ptr<Node> root = Node::Create("root");
    std::shared_ptr<engine::Image> image = Node::Create("image", root.get())->AddComponent<engine::Image>();
    std::shared_ptr<engine::CanvasGroup> group =
        Node::Create("group", root.get())->AddComponent<engine::CanvasGroup>();
    std::shared_ptr<engine::SpriteRenderer> sprite =
        Node::Create("sprite", root.get())->AddComponent<engine::SpriteRenderer>();
    std::shared_ptr<Skeleton> skeleton = Node::Create("skeleton", root.get())->AddComponent<Skeleton>();
    std::shared_ptr<engine::MeshRenderer> mesh =
        Node::Create("mesh", root.get())->AddComponent<engine::MeshRenderer>();
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Lit");

    Tree() {
        // The targets start with different colours, so a result put on the wrong target or a wrong
        // starting value shows up.
        image->SetColor({1, 0.5f, 0.5f, 1});
        group->alpha = 0.8f;
        sprite->color = {0.5f, 1, 1, 0.5f};
        shared->SetMainColor({1, 1, 0, 1});
        mesh->SetSharedMaterial(shared);
    }
};

TEST(EngineExtColorTest, TintsRollBackToTheColoursFromBeforeTheFirstTint) {
    test::World w;
    Tree t;
    EXPECT_FALSE(EngineExt::CheckRecursivelyChildrenColor(t.root.get()));
    // Multiplies each channel by 0.5: the image goes from (1, 0.5, 0.5, 1) to (0.5, 0.25, 0.25,
    // 0.5), and the group's alpha from 0.8 to 0.4.
    EngineExt::RecursivelyChildrenColor(t.root.get(), {0.5f, 0.5f, 0.5f, 0.5f}, true, true);
    EXPECT_EQ(t.image->GetColor(), Color(0.5f, 0.25f, 0.25f, 0.5f));
    EXPECT_FLOAT_EQ(t.group->alpha, 0.4f) << "a group multiplies its alpha only";
    EXPECT_EQ(t.sprite->color, Color(0.25f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(t.skeleton->color, Color(0.1f, 0.2f, 0.3f, 0.5f));
    // The tint goes to the renderer's own material. Changing the shared one would recolour
    // whatever else uses it, so the shared material must still have its old colour.
    EXPECT_EQ(t.mesh->GetMaterial()->GetMainColor(), Color(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(t.shared->GetMainColor(), Color(1, 1, 0, 1)) << "through the renderer's own material";
    EXPECT_TRUE(EngineExt::CheckRecursivelyChildrenColor(t.root.get()));

    // A second tint sets; a node added afterwards keeps its own colour through the rollback.
    EngineExt::RecursivelyChildrenColor(t.root.get(), Color::red, true, false);
    // Set, not multiplied: a product with the present (0.5, 0.25, 0.25, 0.5) would not give pure
    // red. The group takes just the alpha of red, which is 1.
    EXPECT_EQ(t.image->GetColor(), Color::red);
    EXPECT_FLOAT_EQ(t.group->alpha, 1.0f);
    // Added after both tints, so the record has no entry for it and the rollback must leave it
    // blue.
    auto late = Node::Create("late", t.root.get())->AddComponent<engine::Image>();
    late->SetColor(Color::blue);

    EngineExt::RecursivelyChildrenColorRollback(t.root.get());
    // These are the values from before the first tint. Had the second tint recorded anew, the
    // halved colours would come back instead.
    EXPECT_EQ(t.image->GetColor(), Color(1, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(t.group->alpha, 0.8f);
    EXPECT_EQ(t.sprite->color, Color(0.5f, 1, 1, 0.5f));
    EXPECT_EQ(t.skeleton->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(t.mesh->GetMaterial()->GetMainColor(), Color(1, 1, 0, 1));
    EXPECT_EQ(late->GetColor(), Color::blue);
    // The rollback uses up the record, so a later tint starts a fresh one.
    EXPECT_FALSE(EngineExt::CheckRecursivelyChildrenColor(t.root.get()));

    // A second rollback has nothing to put back.
    t.image->SetColor(Color::green);
    EngineExt::RecursivelyChildrenColorRollback(t.root.get());
    EXPECT_EQ(t.image->GetColor(), Color::green);
}

TEST(EngineExtColorTest, TintsWithoutRollbackLeaveTheRecordAlone) {
    test::World w;
    Tree fresh;
    EngineExt::RecursivelyChildrenColor(fresh.root.get(), Color::red, false, false);
    EXPECT_EQ(fresh.image->GetColor(), Color::red);
    EXPECT_FALSE(EngineExt::CheckRecursivelyChildrenColor(fresh.root.get()));
    EXPECT_FALSE(fresh.root->GetComponent<PModule::PNodeBdlBase>()) << "no bundle is added for it";
    EngineExt::RecursivelyChildrenColorRollback(fresh.root.get());
    EXPECT_EQ(fresh.image->GetColor(), Color::red);

    // Tinted with rollback, then without: the rollback restores the first colours.
    Tree t;
    EngineExt::RecursivelyChildrenColor(t.root.get(), Color::red, true, false);
    // A tint without recording neither adds to an existing record nor clears it, so the rollback
    // brings back (1, 0.5, 0.5, 1) and not the red in between.
    EngineExt::RecursivelyChildrenColor(t.root.get(), Color::green, false, false);
    EngineExt::RecursivelyChildrenColorRollback(t.root.get());
    EXPECT_EQ(t.image->GetColor(), Color(1, 0.5f, 0.5f, 1));
}

TEST(EngineExtColorTest, TheRecordLivesOnTheRootsFirstBundleAndTargetsFollowTheOrder) {
    test::World w;
    auto root = Node::Create("root");
    // A PNodeUpdateBdl also counts as a PNodeBdlBase, so the record goes onto it and no second
    // bundle is added.
    auto updates = root->AddComponent<PModule::PNodeUpdateBdl>();
    auto both = Node::Create("both", root.get());
    auto sprite = both->AddComponent<engine::SpriteRenderer>();
    auto mesh = both->AddComponent<engine::MeshRenderer>();
    auto group = both->AddComponent<engine::CanvasGroup>();
    auto image = both->AddComponent<engine::Image>();
    // One node carries all four kinds of target, and only the first in the order is tinted:
    // graphic, canvas group, sprite renderer, mesh renderer. The checks below remove them from the
    // front to show the next one taking over.
    EngineExt::RecursivelyChildrenColor(root.get(), Color(0, 0, 0, 0.5f), true, true);
    EXPECT_EQ(image->GetColor(), Color(0, 0, 0, 0.5f)) << "a graphic comes before everything";
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(sprite->color, Color::white);
    EXPECT_EQ(mesh->GetMaterial()->GetMainColor(), Color::white);
    base::Value record;
    EXPECT_TRUE(
        updates->TryGetCustomData(PModule::PNodeBdlBase::CustomDataKey::EngineExt_ColorRollback, record));
    EXPECT_EQ(root->GetComponents<PModule::PNodeBdlBase>().size(), 1u) << "the existing bundle holds it";

    engine::DestroyImmediate(image.get());
    // The recorded image is already destroyed here, so the rollback has to get past a target that
    // is gone.
    EngineExt::RecursivelyChildrenColorRollback(root.get());
    EngineExt::RecursivelyChildrenColor(root.get(), Color(0.5f, 0.5f, 0.5f, 0.5f), false, true);
    // The group still had its alpha of 1, so multiplying by 0.5 gives 0.5.
    EXPECT_FLOAT_EQ(group->alpha, 0.5f) << "then a canvas group";
    engine::DestroyImmediate(group.get());
    EngineExt::RecursivelyChildrenColor(root.get(), Color::red, false, false);
    EXPECT_EQ(sprite->color, Color::red) << "then a sprite renderer, before a mesh renderer";
    EXPECT_EQ(mesh->GetMaterial()->GetMainColor(), Color::white);

    // A destroyed root is ignored.
    engine::DestroyImmediate(root.get());
    EngineExt::RecursivelyChildrenColor(root.get(), Color::blue, true, false);
    // The shared pointers keep the objects readable after the root is destroyed. The sprite still
    // has the red of the earlier tint, which shows that blue never reached it.
    EXPECT_EQ(sprite->color, Color::red);
    EXPECT_FALSE(EngineExt::CheckRecursivelyChildrenColor(root.get()));
    // A null root is accepted as well and counts as having no record.
    EXPECT_FALSE(EngineExt::CheckRecursivelyChildrenColor(nullptr));
}

}  // namespace
