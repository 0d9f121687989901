/*
 * Maps a play state to a constant string; a value matching no case also gives "stopped".
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

const char* playStateName(PlayState state)
{
    switch (state) {
    case PlayState::Playing:
        return "playing";
    case PlayState::Paused:
        return "paused";
    case PlayState::Stopped:
        break;
    }
    return "stopped";
}

} // namespace engine
