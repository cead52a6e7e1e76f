#pragma once

#include <string>

#include "engine/anim/Skeleton.h"
#include "scene/SceneFixture.h"

namespace spinetest {

// A hero skeleton in the catalog: a body and a sword on an arm, a "gold" skin, a looping walk
// that steps at 0.5 s, a short wave; its atlas page, its materials, the grey and ghost
// materials, sprites, and a "wrong" skeleton name whose file is an atlas.
inline constexpr const char* kHero = R"({"kind": "skeleton", "atlases": ["hero_Atlas.asset"],
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "weapon", "bone": "arm", "attachment": "sword"}],
  "skins": [{"name": "default", "attachments": {
               "body": {"body": {"width": 32, "height": 32}},
               "weapon": {"sword": {"width": 16, "height": 32}}}},
            {"name": "gold", "attachments": {"weapon": {"sword": {"region": "gem", "width": 16, "height": 16}}}}],
  "events": [{"name": "step"}],
  "animations": [{"name": "walk", "duration": 1, "events": [{"time": 0.5, "name": "step"}],
                  "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
                 {"name": "wave", "duration": 0.5}]})";

inline constexpr const char* kAtlas = R"({"kind": "atlas", "pages": [{"image": "hero.png"}],
  "regions": [{"name": "body", "rect": [0, 0, 32, 32]}, {"name": "sword", "rect": [32, 0, 16, 32]},
              {"name": "gem", "rect": [48, 0, 16, 16]}]})";

// Adds the hero's files to the engine's catalogs, packed into `dir`.
inline void AddSkeletonFiles(engine::Engine& engine, const std::string& dir) {
    engine::PackSpec spec;
    const char* mat = R"({"shader": "Standard/UI"})";
    spec.bundles.push_back({"skel",
                            "skel.bundle",
                            false,
                            {test::Entry("hero_SkeletonData.asset", kHero, {}, "engine.SkeletonDataAsset"),
                             test::Entry("hero_Atlas.asset", kAtlas, {}, "engine.SkeletonAtlas"),
                             test::Entry("hero.png", test::PngBytes(64, 32), {}, "engine.Texture2D"),
                             test::Entry("wrong_SkeletonData.asset", kAtlas, {}, "engine.SkeletonAtlas"),
                             test::Entry("badge.png", test::PngBytes(8, 8, 0, 255), {}, "engine.Sprite"),
                             test::Entry("star.png", test::PngBytes(4, 4, 0, 0, 255), {}, "engine.Sprite"),
                             test::Entry("hero_Material.mat", mat), test::Entry("red.mat", mat),
                             test::Entry("mat_spsg_gray.mat", mat), test::Entry("mat_spsg_ghost.mat", mat),
                             test::Entry("SkeletonGraphicDefault_Custom.mat", mat)},
                            false});
    engine.Assets().AddCatalogFile(test::PackInto(dir, spec));
}

struct SpineFiles : scenetest::SceneFixture {
    SpineFiles() { AddSkeletonFiles(world.Engine(), dir / "skel"); }
};

}  // namespace spinetest
