/*
 * Shows native pop-ups and turns the number of the pressed button into a NativePopUpState for the
 * caller. The public methods choose the kind, the button texts and the states; Show hands them to
 * the engine with a handler that translates the answer. Button texts and states are parallel
 * lists, so their order has to match.
 */
#include "native/NativePopUp.h"

#include <vector>

#include "base/Bind.h"
#include "engine/object/Engine.h"
#include "net/http/MURL.h"

namespace PModule {

namespace {

void Show(engine::PopUpKind kind, NativePopUp::Callback callback, const std::string& title,
          const std::string& message, std::vector<std::string> buttons, std::vector<NativePopUpState> states,
          std::string link = {}) {
    engine::PopUp p;
    p.kind = kind;
    p.title = title;
    p.message = message;
    p.buttons = std::move(buttons);
    p.link = std::move(link);
    // The handler owns the callback and the states, because Show's parameters may be gone by the
    // time a button is pressed.
    engine::Engine::Current().Native().PopUps().Show(
        std::move(p), [callback = std::move(callback), states = std::move(states)](int button) {
            if (!callback) return;
            const std::size_t i = static_cast<std::size_t>(button);
            // A number outside the list gives the last state. For a dialog with YES and NO, 0
            // gives YES, 1 gives NO, and 2 or -1 gives NO too, as -1 becomes a huge unsigned
            // index. The list must therefore not be empty.
            callback(i < states.size() ? states[i] : states.back());
        });
}

}  // namespace

void NativePopUp::NativeDialog(Callback callback, const std::string& title, const std::string& message,
                               const std::string& yesBtnText, const std::string& noBtnText) {
    Show(engine::PopUpKind::Dialog, std::move(callback), title, message, {yesBtnText, noBtnText},
         {NativePopUpState::YES, NativePopUpState::NO});
}

void NativePopUp::NativeMessage(Callback callback, const std::string& title, const std::string& message,
                                const std::string& okBtnText) {
    // With a single state, whatever button number comes back is reported as OK.
    Show(engine::PopUpKind::Message, std::move(callback), title, message, {okBtnText},
         {NativePopUpState::OK});
}

void NativePopUp::NativeRateUS(Callback callback, const std::string& title, const std::string& message,
                               const std::string& yesBtnText, const std::string& laterBtnText,
                               const std::string& noBtnText) {
    // Declining stands last, so it is also the result for a number outside the list.
    Show(engine::PopUpKind::RateUs, std::move(callback), title, message,
         {yesBtnText, laterBtnText, noBtnText},
         {NativePopUpState::RATED, NativePopUpState::REMIND, NativePopUpState::DECLINED}, AppLink());
}

std::string NativePopUp::AppLink() {
    return MURL::APP_LINK();
}

void RegisterPopUpTypes() {
    // The numbers are written out, so they have to be kept in step with NativePopUpState.
    base::RegisterEnum<NativePopUpState>(
        "PModule.NativePopUpState",
        {{"OK", 0}, {"YES", 1}, {"NO", 2}, {"RATED", 3}, {"REMIND", 4}, {"DECLINED", 5}, {"CLOSED", 6}});
    using P = NativePopUp;
    base::ClassBuilder<P>("PModule.NativePopUp", base::TypeKind::Static)
        .NoFactory()
        .Static("NativeDialog", &P::NativeDialog)
        .Params({"callback", "title", "message", "yesBtnText", "noBtnText"})
        .Static("NativeMessage", &P::NativeMessage)
        .Params({"callback", "title", "message", "okBtnText"})
        .Static("NativeRateUS", &P::NativeRateUS)
        .Params({"callback", "title", "message", "yesBtnText", "laterBtnText", "noBtnText"});
}

}  // namespace PModule
