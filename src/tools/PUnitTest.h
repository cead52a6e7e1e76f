#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Value.h"
#include "engine/object/Component.h"

namespace PModule {

// A key of the engine's keyboard and what its press does.
struct PUnitTestItem : base::Object {
    std::string keyStr;
    std::function<void()> func;
};
using PUnitTestItemPtr = std::shared_ptr<PUnitTestItem>;

// Each frame, calls the event of every key of `keysArr` that went down in this frame, in order.
class PUnitTest : public engine::Component {
public:
    std::vector<PUnitTestItemPtr> keysArr;
    void Update() override;
};

}  // namespace PModule
