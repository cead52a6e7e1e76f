#include "tools/TestScripts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/PDebug.h"
#include "engine/object/Engine.h"
#include "engine/render/GizmoDrawer.h"

namespace PModule {

engine::Vector3 TestScripts::ArcCentre(engine::Vector3 rise, engine::Vector3 set) {
    using engine::Vector3;
    const Vector3 c = (rise + set) * 0.5f;
    const Vector3 d = rise - set;
    const float dd = Vector3::Dot(d, d);
    Vector3 p = dd < std::numeric_limits<float>::denorm_min() ? Vector3() : d * (Vector3::Dot(c, d) / dd);
    const Vector3 off = p - c;
    const float len = std::sqrt(Vector3::Dot(off, off));
    if (len > 1) p = c + off * (1.0f / len);
    return p;
}

engine::Vector3 TestScripts::Slerp(engine::Vector3 a, engine::Vector3 b, float t) {
    using engine::Vector3;
    const float la = std::sqrt(Vector3::Dot(a, a)), lb = std::sqrt(Vector3::Dot(b, b));
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vector3 ua = a * (1.0f / la), ub = b * (1.0f / lb);
    const float cosT = std::clamp(Vector3::Dot(ua, ub), -1.0f, 1.0f);
    const float theta = std::acos(cosT);
    const float length = la + (lb - la) * t;
    if (theta < 1e-5f) {
        const Vector3 m = ua + (ub - ua) * t;
        return m * (length / std::sqrt(Vector3::Dot(m, m)));
    }
    Vector3 dir;
    const float sinT = std::sin(theta);
    if (sinT < 1e-5f) {
        // Opposite directions: turn about any axis across them.
        Vector3 axis = Vector3::Cross(ua, Vector3(1, 0, 0));
        if (Vector3::Dot(axis, axis) < 1e-6f) axis = Vector3::Cross(ua, Vector3(0, 1, 0));
        const Vector3 perp = Vector3::Cross(axis, ua) * (1.0f / std::sqrt(Vector3::Dot(axis, axis)));
        dir = ua * std::cos(theta * t) + perp * std::sin(theta * t);
    } else {
        dir = ua * (std::sin((1 - t) * theta) / sinT) + ub * (std::sin(t * theta) / sinT);
    }
    return dir * length;
}

void TestScripts::Start() {
    PDebuger::PDebug::Log("TestScripts Start");
}

void TestScripts::Update() {
    engine::Node* rise = sunrise.Get();
    engine::Node* set = sunset.Get();
    if (!rise || !set || !GetNode()) return;
    using engine::DebugLines;
    using engine::Vector3;
    const Vector3 r = rise->GetPosition(), s = set->GetPosition();
    const Vector3 c = (r + s) * 0.5f;
    const Vector3 p = ArcCentre(r, s);
    DebugLines::Draw(c, p, kYellow);
    DebugLines::Draw(c, r, kBlue);
    DebugLines::Draw(c, s, kBlue);
    const Vector3 from = r - p, to = s - p;
    for (int i = 1; i <= 9; ++i)
        DebugLines::Draw(p, p + Slerp(from, to, static_cast<float>(i) * 0.1f), kYellow);
    const double since = engine::Engine::Current().GetTime().scaledSinceStart;
    const auto f = static_cast<float>(since - std::floor(since));
    if (lastFraction_ > f) reverse_ = !reverse_;
    GetNode()->SetPosition(p + Slerp(from, to, reverse_ ? 1 - f : f));
    lastFraction_ = f;
}

}  // namespace PModule
