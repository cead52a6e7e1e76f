#pragma once

#include <stdexcept>

namespace PModule {

// A configuration or index record whose JSON holds a value of the wrong type.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace PModule
