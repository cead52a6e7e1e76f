#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/Value.h"

namespace PModule {

class LuaEnv;

// A snapshot of the tables a state reaches from its globals and its registry, and the tables
// that were new at the last comparison, each with the path by which it was first reached
// ("_G.ui.cache[3]").
class LuaLeakData : public base::Object {
public:
    struct Found {
        std::string path;
        int level = 0;  // steps from the root
    };
    std::uint64_t generation = 0;
    std::unordered_set<const void*> known;
    std::vector<Found> added;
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
