/*
 * Writes to the console, in green, the name of each node in the subtree whose image uses a sprite
 * with tarName in its name.
 */
#include "tools/CheckPrefabRes.h"

#include "engine/device/Console.h"
#include "engine/object/Node.h"
#include "engine/ui/Graphic.h"

namespace PModule {

void CheckPrefabRes::Check() {
    engine::Node* n = GetNode();
    if (!n) return;
    for (const auto& image : n->GetComponentsInSubtree<engine::Image>()) {
        const engine::SpritePtr& sprite = image->GetSprite();
        // Images without a sprite are passed over; the match is case-sensitive.
        if (sprite && sprite->GetName().find(tarName) != std::string::npos)
            engine::Console::Write("<color=#00FF00>" + image->GetNode()->GetName() + "</color>");
    }
}

}  // namespace PModule
