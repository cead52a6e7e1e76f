#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Node.h"

namespace PModule {

// A script file run in the game's state in place of "Main" (the player's --lua): the state is
// made as PLuaCtr.InitPLuaCtr makes it, and the file's chunk runs as a routine driven by the
// frames, so `coroutine.yield()` waits a frame and `coroutine.yield(s)` s seconds.
class LuaScript {
public:
    // Exit statuses: what the chunk returned (an integer), 0 for nothing or true, 1 for false or
    // an error.
    static constexpr int kFailed = 1;

    // Starts the file. False with the reason when it cannot be read or compiled, or the state
    // cannot be made.
    bool Start(const std::string& path, std::function<void(std::string_view)> print, std::string& error);
    bool Finished() const { return state_->finished; }
    int ExitCode() const { return state_->exitCode; }
    // The error with its traceback, when the script raised.
    const std::string& Error() const { return state_->error; }

private:
    struct State {
        bool finished = false;
        int exitCode = 0;
        std::string error;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<engine::Node> host_;
};

}  // namespace PModule
