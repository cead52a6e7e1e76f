#include "scene/SceneTypes.h"

namespace PModule {

void RegisterSceneTypes() {}

}  // namespace PModule
