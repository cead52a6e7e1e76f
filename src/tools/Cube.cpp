/*
 * Paints the shared material of the node's mesh renderer in a random colour and types a fixed
 * sentence into the console over successive frames. GenerateColor gets its colour through FromHsv
 * and restarts TypeText; Reset only turns the material white, so typing under way goes on.
 */
#include "tools/Cube.h"

#include <cmath>

#include "engine/device/Console.h"
#include "engine/object/Node.h"
#include "engine/render/Renderers.h"

namespace PModule {

namespace {

// The length of the UTF-8 sequence that starts with byte b (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

engine::Material* SharedMaterial(engine::Node* n) {
    if (!n) return nullptr;
    auto r = n->GetComponent<engine::MeshRenderer>();
    return r ? r->GetSharedMaterial().get() : nullptr;
}

}  // namespace

engine::Color Cube::FromHsv(float h, float s, float v) {
    // Only the fraction of h counts, so -0.25 and 0.75 are the same hue. For h = 0.25, s = 0.5, v
    // = 0.8, h becomes 1.5: sector 1, f = 0.5, p = 0.4, q = 0.6, giving (0.6, 0.8, 0.4).
    h = (h - std::floor(h)) * 6.0f;
    // The remainder catches a tiny negative hue whose fraction rounds up to 1 and gives 6.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

engine::Color Cube::RandomHsvColor() {
    const float h = engine::Random::Unit();
    const float s = engine::Random::Unit();
    const float v = engine::Random::Unit();
    return FromHsv(h, s, v);
}

void Cube::GenerateColor() {
    if (engine::Material* m = SharedMaterial(GetNode())) m->SetMainColor(RandomHsvColor());
    // Ends typing already under way, so two sentences don't interleave in the log.
    StopAllRoutines();
    (void)StartRoutine(TypeText(kSentence));
}

void Cube::Reset() {
    if (engine::Material* m = SharedMaterial(GetNode())) m->SetMainColor(engine::Color::white);
}

engine::Routine Cube::TypeText(std::string sentence) {
    std::string text;
    for (std::size_t i = 0; i < sentence.size();) {
        // Clipped to the bytes left, so a sequence cut off at the end still ends the loop.
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(sentence[i])), sentence.size() - i);
        text.append(sentence, i, n);
        i += n;
        engine::Console::Write(text);
        co_await engine::NextFrame{};
    }
}

}  // namespace PModule
