/*
 * Opens native dialogs through NativePopUp, presses their buttons on the engine's pop-up plugin
 * and checks which state reaches the callback. A press does not run the callback itself; the
 * answer arrives in a later world step, so a test opens, presses, steps and then compares. A
 * dialog is addressed by the id it has in the plugin's list of showing pop-ups, where the newest
 * is last.
 */
#include <gtest/gtest.h>

#include <thread>

#include "native/NativeFixture.h"
#include "native/NativePopUp.h"

namespace {

using PModule::NativePopUp;
using State = PModule::NativePopUpState;

struct PopUps : test::NativeWorld {
    engine::PopUpPlugin& plugin = w.Engine().Native().PopUps();
    PopUps() { w.Engine().SetSettings(base::MakeDict({{"APP_LINK", "https://store.example/app"}})); }
    // Needs at least one pop-up showing, since back() on an empty list is undefined.
    int Last() const { return plugin.Showing().back().id; }
};

TEST_F(PopUps, EachDialogMapsItsButtonsToStates) {
    struct Row {
        const char* name;
        std::function<void(NativePopUp::Callback)> open;
        std::vector<std::string> buttons;
        std::vector<State> states;
    };
    const Row rows[] = {
        {"dialog",
         [](auto cb) { NativePopUp::NativeDialog(cb, "Update", "Update now?", "Yes", "Later"); },
         {"Yes", "Later"},
         {State::YES, State::NO}},
        {"message",
         [](auto cb) { NativePopUp::NativeMessage(cb, "Note", "Saved.", "OK"); },
         {"OK"},
         {State::OK}},
        {"rate-us",
         [](auto cb) {
             NativePopUp::NativeRateUS(cb, "Rate us", "Enjoying it?", "Rate", "Later", "No thanks");
         },
         {"Rate", "Later", "No thanks"},
         {State::RATED, State::REMIND, State::DECLINED}},
    };
    for (const Row& r : rows)
        for (std::size_t button = 0; button < r.buttons.size(); ++button) {
            std::vector<State> got;
            r.open([&](State s) { got.push_back(s); });
            // A copy, because answering takes the pop-up off the showing list.
            const engine::PopUp shown = plugin.Showing().back();
            EXPECT_EQ(shown.buttons, r.buttons) << r.name;
            ASSERT_TRUE(plugin.Press(shown.id, static_cast<int>(button)));
            EXPECT_TRUE(got.empty());
            w.Step();
            EXPECT_EQ(got, std::vector<State>{r.states[button]}) << r.name << " " << button;
        }
}

TEST_F(PopUps, RatedComesAfterTheStorePageWasOpened) {
    std::vector<std::string> openedAtAnswer;
    NativePopUp::NativeRateUS(
        [&](State s) {
            EXPECT_EQ(s, State::RATED);
            // The snapshot is taken inside the callback, so it proves the order: the page was
            // already open when RATED arrived.
            openedAtAnswer = w.Engine().Native().Urls().Opened();
        },
        "Rate us", "?", "Rate", "Later", "No");
    plugin.Press(Last(), 0);
    w.Step();
    EXPECT_EQ(openedAtAnswer, std::vector<std::string>{"https://store.example/app"});
    // The other buttons open nothing.
    NativePopUp::NativeRateUS(nullptr, "Rate us", "?", "Rate", "Later", "No");
    plugin.Press(Last(), 2);
    w.Step();
    EXPECT_EQ(w.Engine().Native().Urls().Opened().size(), 1u);
}

TEST_F(PopUps, SeveralOpenAtOnceReportOnceEachToTheirOwnCallbackOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    std::vector<std::string> got;
    auto cb = [&](const char* who) {
        return [&, who](State s) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            got.push_back(std::string(who) + (s == State::YES ? " yes" : " no"));
        };
    };
    NativePopUp::NativeDialog(cb("a"), "A", "?", "Y", "N");
    // The id has to be read before the next dialog opens, as Last() then means that one.
    const int a = Last();
    NativePopUp::NativeDialog(cb("b"), "B", "?", "Y", "N");
    const int b = Last();
    NativePopUp::NativeDialog(nullptr, "C", "?", "Y", "N");  // an answer that goes nowhere
    // b is answered before a, so the expected "b no", "a yes" follows the order of the answers and
    // not that of opening.
    std::thread player([&] {
        plugin.Press(b, 1);
        plugin.Press(a, 0);
        plugin.Press(a, 1);  // already answered
    });
    player.join();
    plugin.Press(Last(), 0);
    // More steps than one answer needs, so a second report for a would show up as well.
    w.Steps(3);
    EXPECT_EQ(got, (std::vector<std::string>{"b no", "a yes"}));
    EXPECT_TRUE(plugin.Showing().empty());
}

}  // namespace
