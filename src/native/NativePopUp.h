#pragma once

#include <functional>
#include <string>

namespace PModule {

// The button a native pop-up was answered with.
enum class NativePopUpState : int {
    OK = 0,
    YES = 1,
    NO = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6
};

// The phone's own alert dialogs, outside the game's interface. Each operation returns at once;
// the callback (when given) runs later, once, on the main thread, with the button pressed.
class NativePopUp {
public:
    using Callback = std::function<void(NativePopUpState)>;

    // Two buttons: YES for the first, NO for the second.
    static void NativeDialog(Callback callback, const std::string& title, const std::string& message,
                             const std::string& yesBtnText, const std::string& noBtnText);
    // One button: OK.
    static void NativeMessage(Callback callback, const std::string& title, const std::string& message,
                              const std::string& okBtnText);
    // Three buttons: RATED for the first (after the application's store page was opened), REMIND
    // for the second, DECLINED for the third.
    static void NativeRateUS(Callback callback, const std::string& title, const std::string& message,
                             const std::string& yesBtnText, const std::string& laterBtnText,
                             const std::string& noBtnText);

    // The application's store page that the rate-us prompt opens.
    static std::string AppLink();
};

void RegisterPopUpTypes();

}  // namespace PModule
