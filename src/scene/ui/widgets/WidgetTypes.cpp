/*
 * Registers the widget types by calling the register function of each group in turn; it keeps no
 * state of its own.
 */
#include "scene/ui/widgets/WidgetTypes.h"

#include "scene/ui/widgets/MaskImageTypes.h"
#include "scene/ui/widgets/PScrollView.h"
#include "scene/ui/widgets/PSlider.h"
#include "scene/ui/widgets/RecyclableScrollRect.h"

namespace PModule {

void RegisterWidgetTypes() {
    RegisterRecycTypes();
    RegisterSliderTypes();
    RegisterScrollViewWidgetTypes();
    RegisterMaskImageTypes();
}

}  // namespace PModule
