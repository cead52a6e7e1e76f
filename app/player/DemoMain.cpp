/*
 * Runs the player with the demo's Start function as its program.
 */
#include "Demo.h"
#include "Player.h"

int main(int argc, char** argv) {
    return player::Main(argc, argv, &player::demo::Start);
}
