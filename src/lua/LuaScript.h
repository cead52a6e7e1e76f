#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object/Node.h"
#include "lua/LuaEnv.h"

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
    // Ended, or asked to quit with `os.exit`.
    bool Finished() const { return state_->finished || ExitRequested(); }
    // The status given to `os.exit`, else the chunk's.
    int ExitCode() const;
    // The error with its traceback, when the script raised (not for `os.exit`).
    std::string Error() const { return ExitRequested() ? std::string() : state_->error; }

private:
    bool ExitRequested() const;
    struct State {
        bool finished = false;
        int exitCode = 0;
        std::string error;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::shared_ptr<engine::Node> host_;
    std::weak_ptr<LuaEnv> env_;
};

}  // namespace PModule
