#pragma once
// The program body: creates the six windows, runs the message loop, destroys the windows.

// Creates the six windows in their order, each hidden (the main window first: it is the
// application's main window). `device` is the main window's audio device.
#include "platform/media/MediaPlayer.h"

#include <memory>

void CreateProgramWindows(std::unique_ptr<TAudioDevice> device = MakeDefaultAudioDevice());
// Destroys them; destroying the main window runs shut-down.
void DestroyProgramWindows();

// Runs the whole program: the application object, the windows and the loop.
int ProgramMainBlock(int argc, char** argv);
