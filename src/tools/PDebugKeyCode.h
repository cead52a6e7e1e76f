#pragma once

#include <string>

namespace PModule {

// A hook for debug keys: "A" to "D" reach their handlers, which are left empty for developers
// to fill; other keys do nothing.
class PDebugKeyCode {
public:
    static void OnKeyCode(const std::string& key) {
        if (key == "A")
            OnKeyCodeA();
        else if (key == "B")
            OnKeyCodeB();
        else if (key == "C")
            OnKeyCodeC();
        else if (key == "D")
            OnKeyCodeD();
    }
    static void OnKeyCodeA() {}
    static void OnKeyCodeB() {}
    static void OnKeyCodeC() {}
    static void OnKeyCodeD() {}
};

}  // namespace PModule
