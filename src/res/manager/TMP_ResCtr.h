#pragma once

#include <string>
#include <vector>

#include "core/PSlt.h"
#include "engine/ui/Text.h"

namespace PModule {

// Switches the rich-text renderer's fallback fonts to fonts loaded through the resource manager
// and puts the previous list back on demand, at restart and at shut-down. Main thread only.
class TMP_ResCtr : public PSlt {
public:
    // The renderer's list as it was before the switch (the list object itself); null while no
    // switch is in force.
    static inline engine::FontListPtr savedFallbacks;

    // Installs the fonts of those lookup names, in order (one that does not load stays as an
    // empty entry). A second switch before a rollback does nothing.
    static void ChangeFallBackList(const std::vector<std::string>& list);
    static void RollBack();
    // Lays every rich text of the active scene out again with the current fonts.
    static void RefreshAllText();
    static bool IsValid(const base::Object* o);

    void OnRestartSlt() override;
    void OnDestroySlt() override;
};

void RegisterFontFallbackTypes();

}  // namespace PModule
