#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace PModule {

// A colour-and-typewriter demo: a random colour on the shared material of the node's renderer
// and a sentence typed into the log one character a frame.
class Cube : public engine::Component {
public:
    float baseSize = 0;
    std::vector<std::string> sentenses;

    static constexpr const char* kSentence = "ahhahahahahahahahahah";

    void GenerateColor();
    void Reset();
    // Appends one character (UTF-8) a frame and logs the text so far each time.
    engine::Routine TypeText(std::string sentence);

    // A colour of random hue, saturation and value, opaque.
    static engine::Color RandomHsvColor();
    static engine::Color FromHsv(float h, float s, float v);
};

}  // namespace PModule
