/*
 * Turns drawing calls into text, in call order, so a test can compare a whole drawing with one
 * string. Calls append until Clear.
 */
#pragma once

#include <sstream>
#include <string>

#include "engine/render/GizmoDrawer.h"

namespace toolstest {

// A drawer that writes down what it was asked to draw.
class GizmoRecorder : public engine::GizmoDrawer {
public:
    void SetColor(engine::Color c) override {
        out_ << "colour (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "); ";
    }
    void WireBox(engine::Vector3 centre, engine::Vector3 size) override {
        out_ << "box " << V(centre) << " " << V(size) << "; ";
    }
    void WireSphere(engine::Vector3 centre, float radius) override {
        out_ << "sphere " << V(centre) << " " << radius << "; ";
    }
    void Line(engine::Vector3 a, engine::Vector3 b) override {
        out_ << "line " << V(a) << " " << V(b) << "; ";
    }
    static std::string V(engine::Vector3 v) {
        std::ostringstream s;
        // Adding 0.0f turns -0.0f into +0.0f and leaves other values as they are, so (-0, 1, 0)
        // prints as (0, 1, 0).
        s << "(" << v.x + 0.0f << ", " << v.y + 0.0f << ", " << v.z + 0.0f << ")";  // no "-0"
        return s.str();
    }
    std::string Text() const { return out_.str(); }
    // Empties the text but keeps the stream's formatting state.
    void Clear() { out_.str(""); }

private:
    std::ostringstream out_;
};

}  // namespace toolstest
