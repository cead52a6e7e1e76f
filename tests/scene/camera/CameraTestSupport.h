#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/object/TypeBinding.h"
#include "scene/camera/PInputNode.h"
#include "support/TouchScript.h"

namespace cameratest {

inline std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

inline std::string Text(const base::Value& v) {
    if (v.IsNull()) return "-";
    if (v.IsBool()) return v.AsBool() ? "true" : "false";
    if (v.IsString()) return v.AsString();
    if (v.IsNumber()) return Num(v.AsDouble());
    if (v.IsDict()) {
        const auto& d = *v.AsDict();
        std::string s = "(";
        for (const auto& [k, x] : d) s += (s.size() > 1 ? "," : "") + Num(x.AsDouble());
        return s + ")";
    }
    if (v.IsList()) {
        std::string s = "[";
        for (const auto& x : *v.AsList()) s += (s.size() > 1 ? " " : "") + Text(x);
        return s + "]";
    }
    return "?";
}

// Records the calls of listeners, one line of calls per frame.
struct Trace {
    std::vector<std::string> frames;
    std::string current;
    double base = 0;  // absolute times are written relative to this

    void Add(const std::string& call) { current += (current.empty() ? "" : "; ") + call; }
    void EndFrame() { frames.push_back(std::exchange(current, {})); }
};

// Listeners on all four events of a touch node writing "zoom d", "pan (x,y)", "press type pos t"
// and "sweep type pos inc t"; type 1 times are written relative to the trace's base.
inline void Listen(PModule::PInputNode& n, Trace& trace) {
    auto time = [&trace](int type, const base::Value& t) {
        return Num(type == 1 ? t.AsDouble() - trace.base : t.AsDouble());
    };
    n.FuncZoom.Add(
        base::MakeFunction([&trace](std::span<const base::Value> a) { trace.Add("zoom " + Text(a[0])); }));
    n.FuncPan.Add(
        base::MakeFunction([&trace](std::span<const base::Value> a) { trace.Add("pan " + Text(a[0])); }));
    n.FuncPress.Add(base::MakeFunction([&trace, time](std::span<const base::Value> a) {
        const int type = a[0].AsInt();
        trace.Add("press " + Num(type) + " " + Text(a[1]) + " " + time(type, a[2]));
    }));
    n.FuncSweep.Add(base::MakeFunction([&trace, time](std::span<const base::Value> a) {
        const int type = a[0].AsInt();
        trace.Add("sweep " + Num(type) + " " + Text(a[1]) + " " + Text(a[2]) + " " + time(type, a[3]));
    }));
}

}  // namespace cameratest
