#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"

#include "core/ConfigTypes.h"
#include "core/EditorLabels.h"
#include "core/EngineExt.h"
#include "core/PCoroutineCtr.h"
#include "core/PDataParse.h"
#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PNotifyCtr.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/object/TypeBinding.h"

namespace PModule {

void RegisterCoreTypes() {
    // Registering twice would add every method a second time.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    PDebug::RegisterTypes();
    PSltCtr::RegisterTypes();
    PMTDispatcher::RegisterTypes();
    RegisterConfigTypes();
    RegisterBusTimeUtilTypes();
    RegisterDataParseTypes();
    RegisterEngineExtTypes();
    RegisterEngineExtColorTypes();
    RegisterEngineExtScreenTypes();
    RegisterInspectorTypes();
    RegisterSchedulerTypes();
    RegisterSysTypes();
}

}  // namespace PModule
