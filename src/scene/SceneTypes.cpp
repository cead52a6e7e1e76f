#include "scene/SceneTypes.h"

#include "scene/action/ActionTypes.h"
#include "scene/anim/SceneAnimTypes.h"
#include "scene/node/NodeTypes.h"
#include "scene/screen/ScreenTypes.h"
#include "scene/ui/widgets/WidgetTypes.h"

namespace PModule {

void RegisterSceneTypes() {
    RegisterActionTypes();
    RegisterNodeTypes();
    RegisterSceneAnimTypes();
    RegisterScreenTypes();
    RegisterWidgetTypes();
}

}  // namespace PModule
