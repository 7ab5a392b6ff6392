#pragma once
// The Project rail: the problems no box owns, every box in drawing order, and the snapshots.
#include <QAbstractListModel>
#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListView;
class QVBoxLayout;
class QToolButton;

namespace cubrik {

enum class ProblemMark { None, Note, Alert };

struct RailProblem {
    QString text;
    bool note = false;
};

struct RailRoom {
    QString id;
    QString name;
    QString badge;  // "Solid", "Grate", "Illusion", a shape's name, or empty
    QString shapeBadge;
    ProblemMark mark = ProblemMark::None;
    QStringList problems;  // listed on hover over the mark
};

struct RailSnapshot {
    QString id;
    QString name;
    qint64 time = 0;  // seconds since the epoch
    QImage picture;   // null when it has none
    int boxes = 0;
    bool current = false;
};

// Every room in drawing order, as the list of primitives shows them.
class RoomListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, BadgeRole, ShapeBadgeRole, MarkRole, ProblemsRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Replaces the rooms; rows that kept their place and content aren't redrawn.
    void setRooms(std::vector<RailRoom> rooms);
    int rowOf(const QString& id) const;

private:
    std::vector<RailRoom> rooms_;
};

class ProjectRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int WIDTH = 256;

    explicit ProjectRail(QWidget* parent = nullptr);

    void setProblems(const std::vector<RailProblem>& problems);
    void setRooms(std::vector<RailRoom> rooms);
    void setSelected(const QString& id);
    void setSnapshots(const std::vector<RailSnapshot>& snapshots);
    // Opens the snapshot's name for editing (after it was just taken from the rail).
    void renameSnapshot(const QString& id);
    // The clock for relative times; tests give a fixed one.
    void setClock(std::function<qint64()> now);

    RoomListModel* rooms() const { return model_; }
    QListView* roomList() const { return list_; }

signals:
    void roomClicked(const QString& id);
    void problemClicked(int index);
    void takeSnapshot();
    void goBack(const QString& id);
    void renameSnapshotTo(const QString& id, const QString& name);
    void deleteSnapshot(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshTimes();
    QWidget* snapshotRow(const RailSnapshot& s);

    QWidget* problemsBox_;
    QVBoxLayout* problemsList_;
    RoomListModel* model_;
    QListView* list_;
    QVBoxLayout* snapshotsList_;
    QLabel* noSnapshots_;
    std::vector<RailSnapshot> snapshots_;
    std::function<qint64()> now_;
};

}  // namespace cubrik
