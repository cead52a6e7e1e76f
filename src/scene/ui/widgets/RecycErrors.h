#pragma once

#include <stdexcept>

namespace PModule {

// An argument a recyclable list cannot take (an index, an enumeration value, a duplicate
// template name); nothing was changed.
class RecycArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An operation a layout does not offer; nothing was changed.
class RecycNotSupported : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A change asked of a list from inside its own fill function; nothing was changed.
class RecycBusyError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace PModule
