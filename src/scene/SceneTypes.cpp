#include "scene/SceneTypes.h"

#include "scene/action/ActionTypes.h"
#include "scene/anim/SceneAnimTypes.h"
#include "scene/map/MapTypes.h"
#include "scene/node/NodeTypes.h"
#include "scene/screen/ScreenTypes.h"

namespace PModule {

void RegisterSceneTypes() {
    RegisterActionTypes();
    RegisterNodeTypes();
    RegisterSceneAnimTypes();
    RegisterScreenTypes();
    RegisterMapTypes();
}

}  // namespace PModule
