#pragma once

#include "hosts/common/HostOptions.h"
#include "hosts/common/Script.h"

#include <string>
#include <vector>

namespace host {

class HeadlessHost;

/// Plays a script on a headless host. Each event is played in the first frame whose game time reaches its
/// "at" (within kTimeEpsilon): touches, keys, drags, background, foreground and the banner before the frame's
/// update, shots, dumps and quit after it. A drag begins in its frame, moves once every frame after and ends on
/// the frame its seconds have passed. The run ends after "quit", or with the frame one second after the last event.
class ScriptRunner {
public:
    /// `scriptName` prefixes messages ("name:12: ..."). The host must have been launched.
    ScriptRunner(HeadlessHost& host, const Script& script, std::string scriptName);

    /// Plays to the end. False, with `error`, when an event cannot be played (no node on a path, no node
    /// showing a picture, a shot or dump that cannot be written); the run stops there.
    bool run(std::string& error);
    /// Plays one frame and the events due in it, for a caller that looks at every frame; false as run() is.
    bool playFrame(std::string& error);
    /// Whether the run has ended: "quit" played, or the frame one second after the last event stepped.
    bool isFinished() const;

    /// The shots and dumps written so far.
    const std::vector<std::string>& getWrittenFiles() const { return written_; }

private:
    bool playBeforeFrame(const ScriptEvent& event, std::string& error);
    bool playAfterFrame(const ScriptEvent& event, std::string& error);
    std::string failure(const ScriptEvent& event, const std::string& message) const;

    HeadlessHost& host_;
    const Script& script_;
    std::string scriptName_;
    std::vector<std::string> written_;
    size_t next_ = 0;
    std::vector<const ScriptEvent*> afterFrame_;
    bool quit_ = false;
};

/// The headless host's whole run: reads the script (a malformed line stops it before anything plays), finds the
/// asset folder, launches the game and plays. Messages go to standard error; the files written are listed on
/// standard output. Returns the process's exit code: 0 when the script played to its end.
int runHeadless(const HostOptions& options, const std::string& scriptPath);

} // namespace host
