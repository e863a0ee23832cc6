// Loading a computer-player profile and putting the computer player into the
// engine's operations.
#pragma once

#include "engine/Records.h"

namespace computer {

// The built-in "Expert" profile; it stands in for any profile not found.
engine::ComputerPlayerRecord DefaultProfile();

// Takes the profile's style and installs the thinking display as the
// progress callback when the profile asks for it (else no callback).
void LoadComputerPlayer(const engine::ComputerPlayerRecord& profile);

// Fills the engine's operations of the computer player: loading profiles,
// the move choice and the cube decisions (with the legal-play rules).
void InstallComputerOps();

}  // namespace computer
