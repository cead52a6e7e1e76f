/*
 * Converts engine references and value types to and from the registry's Value, and starts the
 * registration of component classes. Each Conv specialisation offers From and To, and most of the
 * value types also offer Direct, which reads an argument in place. The vector-like types share
 * helpers that move numbers between a small float array and named members, and a lambda builds the
 * engine type from that array. ComponentClass is separate from the conversions and sets up how
 * instances are made by name.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "base/Bind.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"

namespace base {

// Engine references cross the registry as object values.
template <class T>
struct Conv<engine::Ref<T>> {
    static engine::Ref<T> From(const Value& v) { return engine::Ref<T>(v.As<T>()); }
    // A reference without an object becomes an empty value.
    static Value To(const engine::Ref<T>& r) { return r.Shared() ? Value(r.Shared()) : Value(); }
    static TypeRef Type() { return detail::NamedRef<T>(); }
};

namespace detail {
// Engine value types cross the registry as dictionaries with named members ({x = .., y = ..});
// lists in member order are read too.
// A missing last member (w of a quaternion, a of a colour) reads as `last`.
template <class T, class F, std::size_t N>
T FromMembers(const Value& v, const char* const (&names)[N], F make, float last = 0.0f) {
    // Members that are not given stay 0, apart from the last one: {x = 1, z = 3} reads as the
    // Vector3 (1, 0, 3). A value that is neither a dictionary nor a list gives these defaults
    // throughout.
    float m[N] = {};
    m[N - 1] = last;
    if (const DictPtr& d = v.AsDict()) {
        // Members are matched by name, so their order in the dictionary doesn't matter and other
        // names are ignored. The default already in the slot is passed as the fallback for the
        // number conversion.
        for (std::size_t i = 0; i < N; ++i)
            if (const Value* f = d->Find(names[i])) m[i] = f->AsFloat(m[i]);
    } else if (const ListPtr& l = v.AsList()) {
        // A short list leaves the remaining slots at their defaults, and extra elements are
        // ignored. The list [1, 0.5, 0] read as a colour gives alpha 1, because `last` is 1 there.
        for (std::size_t i = 0; i < N && i < l->size(); ++i) m[i] = (*l)[i].AsFloat(m[i]);
    }
    return make(m);
}
// The same, read in place from a caller's plain table of numbers; false for any other form.
template <class T, class F, std::size_t N>
bool DirectMembers(ArgReader& r, std::size_t i, const char* const (&names)[N], F make, T& out,
                   float last = 0.0f) {
    float m[N] = {};
    m[N - 1] = last;
    // `out` is assigned only after a successful read, so on false the caller's object is as it
    // was.
    if (!r.Members(i, std::span<const char* const>(names, N), m)) return false;
    out = make(m);
    return true;
}
template <std::size_t N>
Value ToMembers(const char* const (&names)[N], const float (&m)[N]) {
    auto d = std::make_shared<Dict>();
    // Appends in the order of `names`. Floats are widened to double, so 0.1f arrives as about
    // 0.100000001, not as 0.1.
    for (std::size_t i = 0; i < N; ++i) d->Append(names[i], Value(static_cast<double>(m[i])));
    return Value(std::move(d));
}
// The order in these arrays is a contract: slot i of the float array belongs to name i, and the
// lambdas below pass the slots to constructors by position. The array length also sets N, and the
// final name is the one that takes the `last` default.
inline constexpr const char* kXY[] = {"x", "y"};
inline constexpr const char* kXYZ[] = {"x", "y", "z"};
inline constexpr const char* kXYZW[] = {"x", "y", "z", "w"};
inline constexpr const char* kRGBA[] = {"r", "g", "b", "a"};
inline constexpr const char* kRect[] = {"x", "y", "width", "height"};
}  // namespace detail

template <>
struct Conv<engine::Vector2> {
    static engine::Vector2 From(const Value& v) {
        return detail::FromMembers<engine::Vector2>(v, detail::kXY,
                                                    [](float* m) { return engine::Vector2(m[0], m[1]); });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Vector2& out) {
        return detail::DirectMembers<engine::Vector2>(
            r, i, detail::kXY, [](float* m) { return engine::Vector2(m[0], m[1]); }, out);
    }
    static Value To(const engine::Vector2& v) { return detail::ToMembers(detail::kXY, {v.x, v.y}); }
    static TypeRef Type() { return detail::NamedRef<engine::Vector2>(); }
};
template <>
struct Conv<engine::Vector3> {
    static engine::Vector3 From(const Value& v) {
        return detail::FromMembers<engine::Vector3>(
            v, detail::kXYZ, [](float* m) { return engine::Vector3(m[0], m[1], m[2]); });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Vector3& out) {
        return detail::DirectMembers<engine::Vector3>(
            r, i, detail::kXYZ, [](float* m) { return engine::Vector3(m[0], m[1], m[2]); }, out);
    }
    static Value To(const engine::Vector3& v) { return detail::ToMembers(detail::kXYZ, {v.x, v.y, v.z}); }
    static TypeRef Type() { return detail::NamedRef<engine::Vector3>(); }
};
// Uses the same names as the quaternion but no `last` argument, so a missing w reads as 0 here and
// as 1 there.
template <>
struct Conv<engine::Vector4> {
    static engine::Vector4 From(const Value& v) {
        return detail::FromMembers<engine::Vector4>(
            v, detail::kXYZW, [](float* m) { return engine::Vector4(m[0], m[1], m[2], m[3]); });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Vector4& out) {
        return detail::DirectMembers<engine::Vector4>(
            r, i, detail::kXYZW, [](float* m) { return engine::Vector4(m[0], m[1], m[2], m[3]); }, out);
    }
    static Value To(const engine::Vector4& v) {
        return detail::ToMembers(detail::kXYZW, {v.x, v.y, v.z, v.w});
    }
    static TypeRef Type() { return detail::NamedRef<engine::Vector4>(); }
};
template <>
struct Conv<engine::Int2> {
    static engine::Int2 From(const Value& v) {
        return detail::FromMembers<engine::Int2>(v, detail::kXY, [](float* m) {
            // Numbers arrive as floats and the casts drop the fraction toward zero: 2.7 becomes 2
            // and -2.7 becomes -2. Whole numbers are exact up to 16777216 in size, the limit of a
            // float's 24-bit precision.
            return engine::Int2(static_cast<int>(m[0]), static_cast<int>(m[1]));
        });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Int2& out) {
        return detail::DirectMembers<engine::Int2>(
            r, i, detail::kXY,
            [](float* m) { return engine::Int2(static_cast<int>(m[0]), static_cast<int>(m[1])); }, out);
    }
    static Value To(const engine::Int2& v) {
        // Built by hand because ToMembers takes floats and would store the members as doubles.
        auto d = std::make_shared<Dict>();
        d->Append("x", v.x);
        d->Append("y", v.y);
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<engine::Int2>(); }
};
template <>
struct Conv<engine::Int3> {
    static engine::Int3 From(const Value& v) {
        return detail::FromMembers<engine::Int3>(v, detail::kXYZ, [](float* m) {
            // Truncates toward zero like Int2, so (1.9, -1.9, 0.5) becomes (1, -1, 0).
            return engine::Int3(static_cast<int>(m[0]), static_cast<int>(m[1]), static_cast<int>(m[2]));
        });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Int3& out) {
        return detail::DirectMembers<engine::Int3>(
            r, i, detail::kXYZ,
            [](float* m) {
                return engine::Int3(static_cast<int>(m[0]), static_cast<int>(m[1]), static_cast<int>(m[2]));
            },
            out);
    }
    static Value To(const engine::Int3& v) {
        // Appends the integers themselves, without a detour through float.
        auto d = std::make_shared<Dict>();
        d->Append("x", v.x);
        d->Append("y", v.y);
        d->Append("z", v.z);
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<engine::Int3>(); }
};
// The `last` value of 1 must be passed in both From and Direct, so that the two ways of reading
// agree. With it an empty dictionary reads as (0, 0, 0, 1), the identity rotation; with 0 it would
// be no rotation at all.
template <>
struct Conv<engine::Quaternion> {
    static engine::Quaternion From(const Value& v) {
        return detail::FromMembers<engine::Quaternion>(
            v, detail::kXYZW, [](float* m) { return engine::Quaternion(m[0], m[1], m[2], m[3]); }, 1.0f);
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Quaternion& out) {
        return detail::DirectMembers<engine::Quaternion>(
            r, i, detail::kXYZW, [](float* m) { return engine::Quaternion(m[0], m[1], m[2], m[3]); }, out,
            1.0f);
    }
    static Value To(const engine::Quaternion& q) {
        return detail::ToMembers(detail::kXYZW, {q.x, q.y, q.z, q.w});
    }
    static TypeRef Type() { return detail::NamedRef<engine::Quaternion>(); }
};
// Alpha defaults to 1 in both readers, so {r = 1} is opaque red, (1, 0, 0, 1), and not a fully
// transparent colour.
template <>
struct Conv<engine::Color> {
    static engine::Color From(const Value& v) {
        return detail::FromMembers<engine::Color>(
            v, detail::kRGBA, [](float* m) { return engine::Color(m[0], m[1], m[2], m[3]); }, 1.0f);
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Color& out) {
        return detail::DirectMembers<engine::Color>(
            r, i, detail::kRGBA, [](float* m) { return engine::Color(m[0], m[1], m[2], m[3]); }, out, 1.0f);
    }
    static Value To(const engine::Color& c) { return detail::ToMembers(detail::kRGBA, {c.r, c.g, c.b, c.a}); }
    static TypeRef Type() { return detail::NamedRef<engine::Color>(); }
};
// The third and fourth numbers are a size, not a far corner: the list [10, 20, 100, 50] is a
// rectangle at (10, 20), 100 wide and 50 high. A missing width or height reads as 0.
template <>
struct Conv<engine::Rect> {
    static engine::Rect From(const Value& v) {
        return detail::FromMembers<engine::Rect>(
            v, detail::kRect, [](float* m) { return engine::Rect(m[0], m[1], m[2], m[3]); });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::Rect& out) {
        return detail::DirectMembers<engine::Rect>(
            r, i, detail::kRect, [](float* m) { return engine::Rect(m[0], m[1], m[2], m[3]); }, out);
    }
    static Value To(const engine::Rect& r) {
        return detail::ToMembers(detail::kRect, {r.x, r.y, r.width, r.height});
    }
    static TypeRef Type() { return detail::NamedRef<engine::Rect>(); }
};
template <>
struct Conv<engine::PixelRect> {
    static engine::PixelRect From(const Value& v) {
        return detail::FromMembers<engine::PixelRect>(v, detail::kRect, [](float* m) {
            // Each number is truncated separately, not the edges: x = 1.9 with width = 10.9 gives
            // x 1 and width 10, so the right edge is 11, although the untruncated sum is 12.8.
            return engine::PixelRect(static_cast<int>(m[0]), static_cast<int>(m[1]), static_cast<int>(m[2]),
                                     static_cast<int>(m[3]));
        });
    }
    static bool Direct(ArgReader& r, std::size_t i, engine::PixelRect& out) {
        return detail::DirectMembers<engine::PixelRect>(
            r, i, detail::kRect,
            [](float* m) {
                return engine::PixelRect(static_cast<int>(m[0]), static_cast<int>(m[1]),
                                         static_cast<int>(m[2]), static_cast<int>(m[3]));
            },
            out);
    }
    static Value To(const engine::PixelRect& r) {
        // Keeps the four members as integers; the names must match kRect for From to find them
        // again.
        auto d = std::make_shared<Dict>();
        d->Append("x", r.x);
        d->Append("y", r.y);
        d->Append("width", r.width);
        d->Append("height", r.height);
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<engine::PixelRect>(); }
};
// {origin = {x, y, z}, direction = {x, y, z}}.
template <>
struct Conv<engine::Ray> {
    // Only the dictionary form is read; anything else, a list included, gives a
    // default-constructed ray. A missing origin is zero and a missing direction is forward. A
    // direction that is present but incomplete is filled by the Vector3 rules instead: {direction
    // = {x = 1}} gives (1, 0, 0), and an empty one gives (0, 0, 0).
    static engine::Ray From(const Value& v) {
        engine::Ray r;
        if (const DictPtr& d = v.AsDict()) {
            const Value* o = d->Find("origin");
            const Value* dir = d->Find("direction");
            r = engine::Ray(o ? Conv<engine::Vector3>::From(*o) : engine::Vector3::zero,
                            dir ? Conv<engine::Vector3>::From(*dir) : engine::Vector3::forward);
        }
        return r;
    }
    static Value To(const engine::Ray& r) {
        // Both parts are nested dictionaries, the form that From reads back.
        auto d = std::make_shared<Dict>();
        d->Append("origin", Conv<engine::Vector3>::To(r.origin));
        d->Append("direction", Conv<engine::Vector3>::To(r.direction));
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<engine::Ray>(); }
};

}  // namespace base

namespace engine {

// Registers a component class; instances made by name get the frame callbacks they override.
template <class T>
base::ClassBuilder<T> ComponentClass(std::string fullName, std::string module = "PModule",
                                     base::TypeKind kind = base::TypeKind::Component) {
    base::ClassBuilder<T> b(std::move(fullName), kind, std::move(module));
    // The branch has to be `if constexpr`: for an abstract class, or one without a default
    // constructor, make_shared<T>() would not compile. Such a class is still registered, but
    // without a factory.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        b.Factory([] {
            auto c = std::make_shared<T>();
            // Called here because the concrete T is known here; after the conversion to ObjectPtr
            // below the static type is gone.
            c->template BindFrameCallbacks<T>();
            return base::ObjectPtr(c);
        });
    } else {
        b.NoFactory();
    }
    // The builder is returned so that the caller can go on adding members to the same class.
    return b;
}

}  // namespace engine
