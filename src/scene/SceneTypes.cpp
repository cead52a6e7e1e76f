#include "scene/SceneTypes.h"

#include "scene/action/ActionTypes.h"
#include "scene/anim/SceneAnimTypes.h"
#include "scene/node/NodeTypes.h"
#include "scene/screen/ScreenTypes.h"
#include "scene/ui/PUICtr.h"
#include "scene/ui/widgets/WidgetTypes.h"

namespace PModule {

void RegisterSceneTypes() {
    // Registering twice would add every method a second time.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterActionTypes();
    RegisterNodeTypes();
    RegisterSceneAnimTypes();
    RegisterScreenTypes();
    RegisterUICtrTypes();
    RegisterWidgetTypes();
}

}  // namespace PModule
