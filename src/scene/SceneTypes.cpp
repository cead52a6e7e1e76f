/*
 * Gathers the registration of the presentation layer's classes into one call whose body runs once
 * per process. Each group of types registers itself in its own function, so a new group needs its
 * include and its call added here. RegisterActionTypes has the same kind of guard of its own, so
 * it may already have run by the time it is reached.
 */
#include "scene/SceneTypes.h"

#include "scene/action/ActionTypes.h"
#include "scene/anim/SceneAnimTypes.h"
#include "scene/camera/CameraTypes.h"
#include "scene/map/MapTypes.h"
#include "scene/node/NodeTypes.h"
#include "scene/screen/ScreenLayoutTypes.h"
#include "scene/screen/ScreenTypes.h"
#include "scene/ui/LangTypes.h"
#include "scene/ui/UiCaptureTypes.h"
#include "scene/ui/UiFitTypes.h"
#include "scene/ui/UiHelperTypes.h"
#include "scene/ui/UiSetterTypes.h"
#include "scene/ui/UiTypes.h"
#include "scene/ui/widgets/GroupLinkTypes.h"
#include "scene/ui/widgets/PButton.h"
#include "scene/ui/widgets/PButtonClick.h"
#include "scene/ui/widgets/SlicedFilledImage.h"
#include "scene/ui/widgets/TextProOnACurve.h"
#include "scene/ui/widgets/UnderLineText.h"
#include "scene/ui/widgets/WidgetTypes.h"

namespace PModule {

void RegisterSceneTypes() {
    // Registering twice would add every method a second time.
    static bool done = false;
    if (done) return;
    // Set before the calls, so a nested call from one of them returns at once.
    done = true;
    RegisterActionTypes();
    RegisterNodeTypes();
    RegisterSceneAnimTypes();
    RegisterScreenTypes();
    RegisterCameraTypes();
    RegisterUiTypes();
    RegisterMapTypes();
    RegisterUiSetterTypes();
    RegisterSlicedFilledImageType();
    RegisterUiHelperTypes();
    RegisterUiCaptureTypes();
    RegisterPButtonClickTypes();
    RegisterPButtonTypes();
    RegisterLangTypes();
    RegisterWidgetTypes();
    RegisterScreenLayoutTypes();
    RegisterUiFitTypes();
    RegisterGroupLinkTypes();
    RegisterTextCurveTypes();
    RegisterUnderLineTextTypes();
}

}  // namespace PModule
