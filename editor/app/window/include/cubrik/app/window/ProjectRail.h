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
    QString room;  // the id of the box it is about; empty when none

    friend bool operator==(const RailProblem&, const RailProblem&) = default;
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

// The problems of the present state, problems first, then notes, each in list order. A view
// asks only for the rows it shows: thousands of rows cost nothing until scrolled to.
class ProblemListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NoteRole = Qt::UserRole + 1, RoomRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Replaces the rows; the same list again changes nothing. False when it was the same.
    bool setProblems(std::vector<RailProblem> problems);
    const std::vector<RailProblem>& problems() const { return rows_; }

private:
    std::vector<RailProblem> rows_;
};

class ProjectRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int WIDTH = 256;

    explicit ProjectRail(QWidget* parent = nullptr);

    // Problems first, then notes; the header counts them.
    void setProblems(std::vector<RailProblem> problems);
    void setRooms(std::vector<RailRoom> rooms);
    void setSelected(const QString& id);
    void setSnapshots(const std::vector<RailSnapshot>& snapshots);
    // Opens the snapshot's name for editing (after it was just taken from the rail).
    void renameSnapshot(const QString& id);
    // The clock for relative times; tests give a fixed one.
    void setClock(std::function<qint64()> now);

    RoomListModel* rooms() const { return model_; }
    QListView* roomList() const { return list_; }
    ProblemListModel* problems() const { return problems_; }
    QListView* problemList() const { return problemList_; }
    QLabel* problemCount() const { return problemCount_; }

signals:
    void roomClicked(const QString& id);
    // A problem's row was chosen; room is the id of its box.
    void problemClicked(const QString& room);
    void takeSnapshot();
    void goBack(const QString& id);
    void renameSnapshotTo(const QString& id, const QString& name);
    void deleteSnapshot(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshTimes();
    void fitProblemList();
    QWidget* snapshotRow(const RailSnapshot& s);

    QWidget* problemsBox_;
    QLabel* problemCount_;
    ProblemListModel* problems_;
    QListView* problemList_;
    RoomListModel* model_;
    QListView* list_;
    QVBoxLayout* snapshotsList_;
    QLabel* noSnapshots_;
    std::vector<RailSnapshot> snapshots_;
    std::function<qint64()> now_;
};

}  // namespace cubrik
