#include "cubrik/app/saving/CloseGuard.h"

#include <memory>

namespace cubrik {

void CloseGuard::requestClose(std::function<void()> close) {
    if (asked_) {
        close();
        return;
    }
    asked_ = true;
    waitForSave([close = std::move(close)](Status saved) {
        // A failed save has said "Couldn't save: {X}" already; the window stays.
        if (saved) close();
    });
}

void CloseGuard::beforeInstall(std::function<void()> install) {
    waitForSave([install = std::move(install)](Status saved) {
        if (saved) install();
    });
}

HostWindow::CheckedAction CloseGuard::checkedAction() {
    return [this](HostWindow::Report report) { waitForSave(std::move(report)); };
}

void CloseGuard::waitForSave(std::function<void(Status)> then) {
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
        then(saved);
    });
}

}  // namespace cubrik
