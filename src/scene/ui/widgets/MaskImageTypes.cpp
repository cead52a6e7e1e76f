/*
 * Runs the registration functions of the mask and image widgets one after another, so a caller
 * needs just this one call for the group.
 */
#include "scene/ui/widgets/MaskImageTypes.h"

#include "scene/ui/widgets/Empty4Raycast.h"
#include "scene/ui/widgets/NoneSpriteImage.h"
#include "scene/ui/widgets/PSoftMaskBase.h"
#include "scene/ui/widgets/PolygonImage.h"
#include "scene/ui/widgets/RectMaskImage.h"

namespace PModule {

void RegisterMaskImageTypes() {
    RegisterRectMaskImageType();
    RegisterPolygonImageType();
    RegisterSoftMaskTypes();
    RegisterEmpty4RaycastType();
    RegisterNoneSpriteImageType();
}

}  // namespace PModule
