#pragma once

#include <stdexcept>

namespace PModule {

// A caller error of the HTTP clients: an address that is not absolute, a required argument that
// is null, a URL that cannot be signed. Failed requests are never reported this way.
class HttpError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace PModule
