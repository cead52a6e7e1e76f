#include "native/NativeRating.h"

#include "native/NativeBridge.h"

namespace PModule {

bool NativeRating::RateUsOpen() {
    return bridge::QueryBool(JavaOf<NativeRating>(), "RateUsOpen called", "_TAG_TM_gpg7GBGMGm");
}

}  // namespace PModule
