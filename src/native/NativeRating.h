#pragma once

#include "core/PSlt.h"

namespace PModule {

// The store's in-app rating prompt.
class NativeRating : public PSlt {
public:
    static constexpr const char* kJavaClass = "com.customer.rate.NativeRate_hFs2uXB2yt";

    bool RateUsOpen();
};

}  // namespace PModule
