#pragma once
// Runs the player's source port on a level: prepares its private folder, starts it apart from
// the editor (so that closing the editor never ends the game), watches it, tells of a port that
// quit at once with the first lines it printed, and removes the folder once the port has ended.
// When the editor closes first, a small waiter removes the folder after the port.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/play/GameSettings.h"

class QTimer;

namespace cubrik {

inline constexpr int QUICK_EXIT_MS = 4000;  // a port that ends sooner didn't start the game
inline constexpr int PORT_WATCH_MS = 250;
inline constexpr qint64 PRINTED_READ_MOST = 64 * 1024;

class PortRunner : public QObject {
    Q_OBJECT
public:
    explicit PortRunner(QObject* parent = nullptr);
    ~PortRunner() override;

    // Prepares a private folder for the level and starts the port on it, without waiting for it.
    // Fails with a sentence, leaving nothing behind, when something is missing, the folder can't
    // be written or the port can't be started.
    Status play(const GameSettings& settings, std::string_view levelName,
                std::span<const std::uint8_t> level);

    // How long a port must run before its end is no longer reported as quitting at once.
    void setQuickExit(int ms) { quickExit_ = ms; }
    // The private folders of the ports still running.
    std::vector<QString> runningFolders() const;
    // Hands the running ports' folders to waiters that remove them after the ports; done by the
    // destructor, and when the application is about to quit.
    void letGo();

signals:
    // A port quit at once: the message with its first printed lines.
    void quitAtOnce(const QString& message);
    // A port ended and its folder is removed.
    void ended(const QString& folder);

private:
    struct Run {
        qint64 pid = 0;
        QString root;
        QString output;
        QElapsedTimer since;
    };
    void watch();

    std::vector<Run> runs_;
    QTimer* timer_ = nullptr;
    int quickExit_ = QUICK_EXIT_MS;
};

// Whether the process is still running (a process that ended but wasn't reaped counts as ended).
bool processRunning(qint64 pid);

}  // namespace cubrik
