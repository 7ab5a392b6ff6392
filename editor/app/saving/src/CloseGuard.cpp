#include "cubrik/saving/CloseGuard.h"

#include <memory>

namespace cubrik {

void CloseGuard::requestClose(std::function<void()> close) {
    if (asked_) {
        close();
        return;
    }
    asked_ = true;
    waitForSave(std::move(close));
}

void CloseGuard::beforeInstall(std::function<void()> install) { waitForSave(std::move(install)); }

void CloseGuard::waitForSave(std::function<void()> then) {
    // No edit may slip in between the save and the window going.
    editor_.beginSwitch();
    auto over = std::make_shared<bool>(false);
    const auto timer = clock_.after(CLOSE_WAIT_MS, [this, over] {
        if (*over) return;
        *over = true;
        editor_.endSwitch();
        editor_.say(std::string(STILL_SAVING), true);
    });
    session_.flush([this, over, timer, then = std::move(then)](Status saved) {
        if (*over) return;
        *over = true;
        clock_.cancel(timer);
        editor_.endSwitch();
        // A failed save has said "Couldn't save: {X}" already; the window stays.
        if (saved) then();
    });
}

}  // namespace cubrik
