#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Value.h"

namespace PModule {

class LuaEnv;

// A snapshot of the tables a state reaches from its globals and its registry, and the tables
// that were new at the last comparison. Each value visited keeps only the link by which it was
// first reached (the value before it and the step from there); a path ("_G.ui.cache[3]") is
// built only when a report names it.
class LuaLeakData : public base::Object {
public:
    struct Link {
        std::int32_t parent = -1;  // index of the value before; -1 for a root
        std::int32_t level = 0;    // steps from the root
        std::string step;          // ".name", "[3]", "<metatable>", ... (a root: its name)
    };
    std::uint64_t generation = 0;
    std::unordered_set<const void*> known;
    std::vector<Link> links;          // every table and function visited, in visiting order
    std::vector<std::int32_t> added;  // links of the new tables

    // The path of a visited value, from its root.
    std::string PathOf(std::int32_t index) const;
};

class LuaLeakCheck {
public:
    LuaLeakCheck() = delete;
    // Every reachable table; null when the state is gone.
    static std::shared_ptr<LuaLeakData> Snapshot(LuaEnv& env);
    // Tables reachable now that `before` did not know; the result also knows every table
    // reachable now, so the next comparison starts from here.
    static std::shared_ptr<LuaLeakData> Compare(LuaEnv& env, const LuaLeakData& before);
    // The new tables of a comparison down to `maxLevel` steps, one path a line, after a count.
    static std::string Report(const LuaLeakData& data, int maxLevel);
};

}  // namespace PModule
