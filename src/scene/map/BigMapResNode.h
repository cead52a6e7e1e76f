#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Node.h"
#include "engine/object/Object.h"

namespace PModule {

// The map scene's nodes by grid id, filled by the scripts: entry i of keyList, goList and
// stateList describes one grid entry. The two maps are storage for the scripts.
class BigMapResNode : public engine::Component {
public:
    std::map<std::int32_t, engine::Ref<engine::Node>> resDic;
    std::map<std::int32_t, std::int32_t> resStateDic;
    std::vector<engine::Ref<engine::Node>> goList;
    std::vector<std::int32_t> stateList;
    std::vector<std::int32_t> keyList;

    // Switches the first entry of the id on (state other than 0) or off and records the state.
    // The state is recorded wherever stateList has the entry; a node that is missing, destroyed
    // or beyond goList is left alone.
    void SetResState(std::int32_t gridId, std::int32_t state);
};

void RegisterBigMapResNodeTypes();

}  // namespace PModule
