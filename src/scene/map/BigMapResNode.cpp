/*
 * Stores the map's nodes and states by grid id, switches one entry on or off, and registers the
 * component's fields and method. The converter at the top carries the integer-keyed maps to and
 * from dictionaries with text keys. SetResState works on the three parallel lists and leaves the
 * two maps untouched.
 */
#include "scene/map/BigMapResNode.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/object/TypeBinding.h"

// Maps keyed by integers cross as dictionaries whose keys are the integers' text.
namespace base {

template <class T>
struct Conv<std::map<std::int32_t, T>> {
    static std::map<std::int32_t, T> From(const Value& v) {
        std::map<std::int32_t, T> out;
        if (const DictPtr& d = v.AsDict())
            for (const auto& [k, e] : *d) {
                char* end = nullptr;
                errno = 0;
                const long long key = std::strtoll(k.c_str(), &end, 10);
                // Keys that are not whole 32-bit integers are skipped: an empty key, "12x" or
                // "3000000000". "7" and "07" both read as 7, and the later one wins.
                if (k.empty() || *end != '\0' || errno != 0 || key < INT32_MIN || key > INT32_MAX) continue;
                out[static_cast<std::int32_t>(key)] = Conv<T>::From(e);
            }
        return out;
    }
    static Value To(const std::map<std::int32_t, T>& m) {
        auto d = std::make_shared<Dict>();
        for (const auto& [k, e] : m) d->Append(std::to_string(k), Conv<T>::To(e));
        return Value(std::move(d));
    }
    static TypeRef Type() { return detail::NamedRef<DictPtr>(); }
};

}  // namespace base

namespace PModule {

void BigMapResNode::SetResState(std::int32_t gridId, std::int32_t state) {
    const auto it = std::find(keyList.begin(), keyList.end(), gridId);
    if (it == keyList.end()) return;
    const auto i = static_cast<std::size_t>(it - keyList.begin());
    // Each list is bounds-checked on its own, as their lengths may differ: with three keys, three
    // states and two nodes, the third id only has its state recorded.
    if (i < goList.size())
        if (engine::Node* n = goList[i].Get()) n->SetActive(state != 0);
    if (i < stateList.size()) stateList[i] = state;
}

void RegisterBigMapResNodeTypes() {
    engine::ComponentClass<BigMapResNode>("PModule.BigMapResNode")
        .Base<engine::Component>()
        .Field("resDic", &BigMapResNode::resDic)
        .Field("resStateDic", &BigMapResNode::resStateDic)
        .Field("goList", &BigMapResNode::goList)
        .Field("stateList", &BigMapResNode::stateList)
        .Field("keyList", &BigMapResNode::keyList)
        .Method("SetResState", &BigMapResNode::SetResState)
        .Params({"gridId", "state"});
}

}  // namespace PModule
