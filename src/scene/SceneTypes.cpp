#include "scene/SceneTypes.h"

#include "scene/action/ActionTypes.h"
#include "scene/map/MapTypes.h"

namespace PModule {

void RegisterSceneTypes() {
    RegisterActionTypes();
    RegisterMapTypes();
}

}  // namespace PModule
