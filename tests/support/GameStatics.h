#pragma once

/// Puts the game's shared statics (game state, sound manager, start screen and room host statics, hooks) back to
/// their process-start values, so that the next game a test or bench starts begins afresh.
void resetGameStatics();
