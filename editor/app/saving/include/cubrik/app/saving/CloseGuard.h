#pragma once
// Closing the window and installing an update wait for the pending save: at most 4 seconds,
// and only a save that succeeded lets them go on. A second close request closes at once.
// Either the window runs requestClose itself, or it registers checkedAction() with the host's
// before-close actions (HostWindow::beforeCloseChecked), which keep the same rules.
#include <functional>

#include "cubrik/Clock.h"
#include "cubrik/app/saving/LevelSession.h"

namespace cubrik {

inline constexpr int CLOSE_WAIT_MS = 4000;
inline constexpr std::string_view STILL_SAVING = "Still saving\u2026";

class CloseGuard {
public:
    CloseGuard(LevelSession& session, Editor& editor, Clock& clock)
        : session_(session), editor_(editor), clock_(clock) {}

    // A close request: the first runs the pending save and calls `close` when it succeeded; when
    // it failed, or still runs after 4 s, the window stays open and the message says why. Any
    // later request calls `close` at once.
    void requestClose(std::function<void()> close);
    // Before an update installs: `install` runs only after the pending save succeeded within 4 s.
    void beforeInstall(std::function<void()> install);
    bool asked() const { return asked_; }

    // The save as a before-close action for the host: it reports the save's outcome, and says
    // "Still saving…" when the save is still running after 4 s.
    HostWindow::CheckedAction checkedAction();

private:
    void waitForSave(std::function<void(Status)> then);

    LevelSession& session_;
    Editor& editor_;
    Clock& clock_;
    bool asked_ = false;
};

}  // namespace cubrik
