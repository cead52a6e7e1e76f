#pragma once

namespace PModule {

// Adds the UI helper library's look-ups, node utilities and coordinate conversions to its
// registered class.
void RegisterUiHelperTypes();

}  // namespace PModule

namespace base {
template <class C>
class ClassBuilder;
}

namespace PModule {

class PUICtr;
// The text tools and the rich texts' shared fonts and materials, on the same class.
void RegisterUiTextTools(base::ClassBuilder<PUICtr>& b);

}  // namespace PModule
