#pragma once

#include <string>
#include <vector>

/// The one gate for music and effects. Honours the player's sound switch and keeps the looping effects it
/// started so that each can be stopped by its file name.
class GameSoundManager final {
public:
    static GameSoundManager* getInstance();

    /// True while the player has switched sound off; only pauseSound and resumeSound change it.
    virtual bool getIsPauseSound() { return IsPauseSound; }
    virtual void setIsPauseSound(bool value) { IsPauseSound = value; }

    /// Looping background music, replacing what plays; nothing while sound is off.
    void playBgSound(const std::string& name);
    /// One effect at pitch 1, pan 0, gain 1; nothing while sound is off.
    void playEffect(const std::string& name);
    /// A looping effect, at most once per name; nothing while sound is off.
    void playLoopEffect(const std::string& name);
    /// Stops the looping effect of that name, whether sound is on or off.
    void stopLoopEffect(const std::string& name);
    /// Forgets every loop and stops every effect.
    void stopAllEffect();
    /// Sound off: music paused, effects already playing go on.
    void pauseSound();
    void resumeSound();
    void DidEnterBackground();
    void WillEnterForeground();

    /// The looping effects this manager started, oldest first.
    const std::vector<std::string>& getLoopNames() const { return loopNames_; }
    const std::vector<unsigned>& getLoopIds() const { return loopIds_; }

    /// A fresh manager with sound on and no loops (tests, a new game process).
    static void refreshInstance();

private:
    GameSoundManager() = default;

    bool IsPauseSound = false;
    std::vector<std::string> loopNames_;
    std::vector<unsigned> loopIds_;
};
