#include "scene/SceneTypes.h"

#include "scene/action/ActionTypes.h"

namespace PModule {

void RegisterSceneTypes() {
    RegisterActionTypes();
}

}  // namespace PModule
