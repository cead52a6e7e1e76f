#include "tools/PUnitTest.h"

#include "engine/ui/InputActions.h"

namespace PModule {

void PUnitTest::Update() {
    const auto keys = keysArr;  // an event may change the table
    for (const auto& item : keys)
        if (item && item->func && engine::Keyboard::Current().WentDown(item->keyStr)) item->func();
}

}  // namespace PModule
