#pragma once
// The Inspector: the next primitive's settings with the Add primitive tool, else every field
// of the selected box. Each value set is one change, said through a signal; typed numbers are
// rounded then kept within the field's bounds, and values outside them are shown as they are.
#include "cubrik/window/InspectorFields.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/state/Settings.h"

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace cubrik {

// A line edit with this property set applies its text at each key: nothing typed waits.
inline constexpr const char* APPLIES_EACH_KEY = "cubrikAppliesEachKey";

// A number field with arrows: shows what it is given as it is; writes only on user edits
// (Enter, leaving the field, or an arrow), rounded and kept within its bounds.
class NumberField : public QWidget {
    Q_OBJECT
public:
    NumberField(const QString& accessibleName, FieldBounds bounds, QWidget* parent = nullptr);
    void setValue(double v);
    void setStep(int step) { step_ = step; }
    void setBounds(FieldBounds b) { bounds_ = b; }
    QLineEdit* edit() const { return edit_; }
    // Applies the typed text, as Enter does.
    void apply();
    // Drops the typed text and shows the value again.
    void revert();
    // No typed text waits to be applied.
    bool applied() const { return !edit_->isModified(); }

signals:
    void valueSet(int value);

private:
    void stepBy(int sign);

    QLineEdit* edit_;
    FieldBounds bounds_;
    int step_ = 1;
    double shown_ = 0;
};

struct InspectorRoom {
    Room room;
    std::array<std::optional<FaceState>, 6> faces;  // by FaceId
    std::optional<FaceId> face;                     // the picked face
    bool canSendBackward = false;
    bool canBringForward = false;
};

class Inspector : public QWidget {
    Q_OBJECT
public:
    static constexpr int WIDTH = 272;
    explicit Inspector(QWidget* parent = nullptr);

    // Shows the selected box (gizmo: "move", "size" or "rotate").
    void showRoom(const InspectorRoom& room, const QString& gizmo, int gridStep);
    // Shows the next primitive's settings.
    void showForm(const NewPrimitiveForm& form, int gridStep);
    // Shows the selected thing: its type (robots and powerups), place and facing.
    void showThing(const Thing& thing, int gridStep);

signals:
    // One committed change of the selected room.
    void roomEdited(const Room& room);
    // One committed change of the selected thing.
    void thingEdited(const Thing& thing);
    void nameTyped(const QString& name);
    void formEdited(const NewPrimitiveForm& form);
    void insert();
    void duplicate();
    void remove();
    void sendBackward();
    void bringForward();
    // A face cell under the pointer or the focus; nothing when it left.
    void faceHovered(std::optional<FaceId> face);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildThingPage(QWidget* body, QVBoxLayout* bodyColumn);
    void editRoom(const std::function<void(Room&)>& change);
    void editThing(const std::function<void(Thing&)>& change);
    void editForm(const std::function<void(NewPrimitiveForm&)>& change);
    void setShape(Shape shape);

    bool formMode_ = false;
    bool thingMode_ = false;
    InspectorRoom current_;
    Thing thing_;
    QWidget* roomPage_;
    QWidget* thingPage_;
    QWidget* thingTypeRow_;
    QComboBox* thingType_;
    std::optional<ThingKind> thingTypesOf_;  // the kind whose types the list holds
    std::array<NumberField*, 3> thingAt_;
    NumberField* facing_;
    NewPrimitiveForm form_;

    QLabel* heading_;
    QButtonGroup* kind_;
    QButtonGroup* shape_;
    QWidget* sidesRow_;
    NumberField* sides_;
    QWidget* fitRow_;
    QToolButton* fit_;
    QWidget* snapRow_;
    QToolButton* snap_;
    QWidget* themeRow_;
    QComboBox* theme_;
    QWidget* insideRow_;
    QButtonGroup* inside_;
    QWidget* keyRow_;
    QButtonGroup* key_;
    QWidget* energyRow_;
    QToolButton* energy_;
    QWidget* grateRow_;
    QComboBox* grate_;
    QWidget* facesRow_;
    std::array<QToolButton*, 6> faceCells_{};
    QWidget* positionRow_;
    std::array<NumberField*, 3> position_{};
    std::array<NumberField*, 3> size_{};
    QWidget* turnRow_;
    std::array<NumberField*, 3> turn_{};
    QPushButton* squareUp_;
    QLabel* onlySolids_;
    QWidget* orderRow_;
    QPushButton* backward_;
    QPushButton* forward_;
    QWidget* faceRow_;
    QLabel* faceName_;
    QPushButton* insert_;
    QWidget* nameRow_;
    QLineEdit* name_;
    QWidget* actionsRow_;
};

}  // namespace cubrik
