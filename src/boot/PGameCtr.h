#pragma once

#include "core/PSlt.h"
#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace PModule {

// The game's start-up and restart, and the global log switch. Start-up runs once per load of
// the scene "GameLogin": it brings the core controllers up in a fixed order and opens the login
// panel. A restart waits until no download runs, closes every panel, clears the resource caches,
// restarts every singleton and loads "GameLogin" again, whose entry node starts the game anew.
class PGameCtr : public PSlt {
public:
    // The start-up routine; it does all its work in its first step.
    engine::Routine Start();
    // Starts the restart; a restart already under way makes this one do nothing.
    void RestartGame();
    // The global log level: 3 (everything) when shown, 0 (nothing) otherwise.
    void DebugerShow(bool show);

    bool IsRestarting() const { return restarting_; }

private:
    static engine::Routine RestartRoutine();
    bool restarting_ = false;
};

// The entry component of the first scene: when its node starts, it runs the start-up routine of
// the game controller as a routine of its own.
class GameEntry : public engine::Component {
public:
    void Start() override;
};

// Registers the game controller and the entry component, and gives the hot fix its restart.
void RegisterGameTypes();

}  // namespace PModule
