#pragma once

#include "base/Value.h"

namespace engine {
class Engine;
}

namespace PModule {

// Makes the engine's native part answer like a phone: every bridge class is there; the device
// and application queries answer from the "native" object of the settings (deviceId, adId,
// clientVersion, clientBuild, buildKey, packageName, sdkList, disScene; the application's own
// facts where an entry is missing); other queries answer false, 0 or null; a request that names
// a return address is answered there under each event name it gives ("notify" and the keys that
// end in "Notify"), `answerFrames` frames later, echoing its other keys; pop-ups are answered
// with `popUpButton` after `popUpFrames` frames; `batteryLevel` and `batteryStatus` set the
// battery facts.
void InstallPhoneNative(engine::Engine& engine, const base::DictPtr& settings);

}  // namespace PModule
