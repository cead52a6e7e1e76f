#pragma once

#include <string>

#include "base/Value.h"

namespace PModule {

// Field metadata for the editor: how the choices of a text field are offered. Attached to a
// registered field with ClassBuilder::Attribute; the running program only carries it.
class PPropertyBase : public base::Object {
public:
    PPropertyBase() = default;
    PPropertyBase(std::string startsWith, std::string dataField, bool includeNone = true,
                  bool fallbackToTextField = false)
        : dataField(std::move(dataField)),
          startsWith(std::move(startsWith)),
          includeNone(includeNone),
          fallbackToTextField(fallbackToTextField) {}

    std::string dataField;             // the field or data source that supplies the choices
    std::string startsWith;            // only choices that start with this are offered
    bool includeNone = true;           // an empty choice is offered too
    bool fallbackToTextField = false;  // free text when no choice is available
};

class PProperty : public PPropertyBase {
public:
    using PPropertyBase::PPropertyBase;
};

}  // namespace PModule
