// Skeletons: 100 skeletons of 50 bones and 40 attachments advanced, applied and turned into
// world vertices per frame, against the same transform chain over flat arrays in a plain loop
// (aim: at most 2 times).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Skeleton.h"

namespace {

constexpr int kSkeletons = 100, kBones = 50, kSlots = 40;
constexpr float kFrame = 1.0f / 60;

// A tree of bones (each under bone (i - 1) / 2), a quad on each of the first 40, and a walk
// that turns and moves every bone with three linear keys.
struct Fixture {
    std::shared_ptr<engine::SkeletonRig> rig = std::make_shared<engine::SkeletonRig>();
    engine::TexturePtr page = std::make_shared<engine::Texture2D>(64, 64);

    Fixture() {
        for (int i = 0; i < kBones; ++i) {
            engine::SkeletonBoneData b;
            b.name = "b" + std::to_string(i);
            b.parent = i == 0 ? -1 : (i - 1) / 2;
            b.x = 3;
            b.rotation = static_cast<float>(i % 7) * 5;
            rig->AddBone(b);
        }
        auto region = engine::SkeletonRegion::Make("r", page, 0, engine::PixelRect{0, 0, 16, 16});
        auto& skin = rig->DefaultSkin();
        for (int i = 0; i < kSlots; ++i) {
            engine::SkeletonSlotData s;
            s.name = "s" + std::to_string(i);
            s.bone = i;
            s.attachment = "a";
            rig->AddSlot(s);
            auto a = std::make_shared<engine::SkeletonAttachment>();
            a->name = "a";
            a->region = region;
            a->width = a->height = 2;
            skin->SetAttachment(i, "a", a);
        }
        auto& walk = rig->DefineAnimation("walk", 1);
        for (int i = 0; i < kBones; ++i) {
            engine::SkeletonBoneTimeline t;
            t.bone = i;
            t.rotate = {{0, 0, 0, false}, {0.5f, 20, 0, false}, {1, 0, 0, false}};
            t.translate = {{0, 0, 0, false}, {0.5f, 1, 0.5f, false}, {1, 0, 0, false}};
            walk.bones.push_back(t);
        }
    }
};

void BM_SkeletonsAdvancedAppliedAndBuilt(benchmark::State& state) {
    Fixture f;
    std::vector<std::unique_ptr<engine::Skeleton>> skeletons;
    std::vector<std::unique_ptr<engine::SkeletonState>> states;
    std::vector<engine::VertexList> meshes(kSkeletons);
    for (int i = 0; i < kSkeletons; ++i) {
        skeletons.push_back(std::make_unique<engine::Skeleton>(f.rig));
        states.push_back(std::make_unique<engine::SkeletonState>(f.rig));
        states.back()->PlayAnimation(0, "walk", true);
        states.back()->Update(static_cast<float>(i) * 0.01f);
    }
    float sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSkeletons; ++i) {
            states[i]->Update(kFrame);
            states[i]->Apply(*skeletons[i]);
            skeletons[i]->UpdateWorldTransform();
            skeletons[i]->BuildMesh(meshes[i]);
            sum += meshes[i].Vertex(0).position.x;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_SkeletonsAdvancedAppliedAndBuilt)->Unit(benchmark::kMicrosecond);

// The same work written out: each bone's keys sampled from flat arrays, the bone chain
// multiplied out, four corners per quad transformed into a flat array of positions, colours and
// texture coordinates.
void BM_FlatArraysInAPlainLoop(benchmark::State& state) {
    struct Key {
        float time, a, b;
    };
    struct Vertex {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
    };
    std::vector<Key> rot, move;  // three keys per bone
    std::vector<int> parent(kBones);
    std::vector<float> setupRot(kBones);
    for (int i = 0; i < kBones; ++i) {
        parent[i] = i == 0 ? -1 : (i - 1) / 2;
        setupRot[i] = static_cast<float>(i % 7) * 5;
        rot.insert(rot.end(), {{0, 0, 0}, {0.5f, 20, 0}, {1, 0, 0}});
        move.insert(move.end(), {{0, 0, 0}, {0.5f, 1, 0.5f}, {1, 0, 0}});
    }
    std::vector<float> times(kSkeletons);
    for (int i = 0; i < kSkeletons; ++i) times[i] = static_cast<float>(i) * 0.01f;
    std::vector<float> world(kBones * 6);
    std::vector<Vertex> verts(kSlots * 4);
    std::vector<float> slotColor(kSlots * 4, 1.0f);
    const float corners[8] = {-1, -1, -1, 1, 1, 1, 1, -1};
    auto sample = [](const Key* k, float t, float& a, float& b) {
        const Key* next = std::upper_bound(k, k + 3, t, [](float v, const Key& key) { return v < key.time; });
        if (next == k + 3) {
            a = k[2].a, b = k[2].b;
            return;
        }
        const Key* at = next - 1;
        const float f = (t - at->time) / (next->time - at->time);
        a = at->a + (next->a - at->a) * f;
        b = at->b + (next->b - at->b) * f;
    };
    float sum = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSkeletons; ++s) {
            times[s] = std::fmod(times[s] + kFrame, 1.0f);
            const float t = times[s];
            for (int i = 0; i < kBones; ++i) {
                float ra, rb, mx, my;
                sample(&rot[static_cast<std::size_t>(i) * 3], t, ra, rb);
                sample(&move[static_cast<std::size_t>(i) * 3], t, mx, my);
                const float r = (setupRot[i] + ra) * 0.0174532925f, cs = std::cos(r), sn = std::sin(r);
                const float x = 3 + mx, y = my;
                float* w = &world[static_cast<std::size_t>(i) * 6];
                if (parent[i] < 0) {
                    w[0] = cs, w[1] = -sn, w[2] = sn, w[3] = cs, w[4] = x, w[5] = y;
                    continue;
                }
                const float* p = &world[static_cast<std::size_t>(parent[i]) * 6];
                w[0] = p[0] * cs + p[1] * sn;
                w[1] = -p[0] * sn + p[1] * cs;
                w[2] = p[2] * cs + p[3] * sn;
                w[3] = -p[2] * sn + p[3] * cs;
                w[4] = p[0] * x + p[1] * y + p[4];
                w[5] = p[2] * x + p[3] * y + p[5];
            }
            for (int i = 0; i < kSlots; ++i) {
                const float* w = &world[static_cast<std::size_t>(i) * 6];
                const float* c = &slotColor[static_cast<std::size_t>(i) * 4];
                const std::uint8_t rgba[4] = {
                    static_cast<std::uint8_t>(c[0] * 255), static_cast<std::uint8_t>(c[1] * 255),
                    static_cast<std::uint8_t>(c[2] * 255), static_cast<std::uint8_t>(c[3] * 255)};
                for (int k = 0; k < 4; ++k) {
                    const float x = corners[k * 2], y = corners[k * 2 + 1];
                    Vertex& v = verts[static_cast<std::size_t>(i * 4 + k)];
                    v = {w[0] * x + w[1] * y + w[4],           w[2] * x + w[3] * y + w[5], 0,
                         {rgba[0], rgba[1], rgba[2], rgba[3]}, (x + 1) * 0.125f,           (y + 1) * 0.125f};
                }
            }
            sum += verts[0].x;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kSkeletons);
}
BENCHMARK(BM_FlatArraysInAPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
