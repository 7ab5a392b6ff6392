/*
 * Chooses a dark or light colour scheme from the lightness of the application palette's window
 * colour. It paints the shell with that scheme in two ways: palette roles, for widgets that draw
 * from the palette, and a style sheet whose %1–%9 placeholders are filled from the scheme's fields
 * in the order they are declared. When the shell holds a TitleBar, that bar also gets a palette of
 * its own. Each call reads the system palette again, so calling applyShellStyle later follows a
 * change of system theme.
 */
#include "cubrik/app/window/ShellStyle.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "cubrik/app/window/TitleBar.h"

namespace cubrik {

namespace {

// The field order is the placeholder order: ground is %1 and accentText is %9. Adding or
// reordering a field means changing both the style text and the arg call in styleOf.
struct Scheme {
    const char* ground;
    const char* panel;
    const char* raised;
    const char* line;
    const char* text;
    const char* muted;
    const char* hover;
    const char* accent;
    const char* accentText;
};

// Each value must be a colour that both QColor and the style sheet parser accept, because the same
// strings feed the palette and the CSS.
constexpr Scheme DARK{"#061015", "#0a1920", "#10232c", "#1b323d", "#c3d1d8",
                      "#7f949e", "#1a2e37", "#2f8fbf", "#ffffff"};
constexpr Scheme LIGHT{"#eef2f4", "#f8fafb", "#ffffff", "#cfd9de", "#1d2a30",
                       "#5f7079", "#e1e8eb", "#1f7fb0", "#ffffff"};

// The multi-argument arg fills every placeholder in a single pass, so text that has already been
// substituted is not scanned again. For example, "border-right: 1px solid %4" becomes a border in
// s.line.
QString styleOf(const Scheme& s) {
    QString css = R"(
#editorShell, #viewArea { background: %1; color: %5; }
#projectRail { background: %2; border-right: 1px solid %4; }
#projectRail QListView, #snapshotsBox, #projectRail QScrollArea { background: %2; color: %5; }
#railHeading, #fieldTitle { color: %6; font-size: 11px; font-weight: 600; text-transform: uppercase; }
#inspectorHeading { color: %5; font-size: 13px; font-weight: 600; }
#inspector, #inspectorBody { background: %2; border: 1px solid %4; border-radius: 8px; }
#footer { background: %2; border-top: 1px solid %4; color: %6; }
#footer QLabel { color: %6; }
#hint { color: %6; }
#statusLine, #viewToolbar, #floatingPanel { background: %3; border: 1px solid %4; border-radius: 8px; }
#statusText { color: %5; }
#grip { background: %4; border-radius: 3px; margin: 0 8px; }
QToolButton { color: %5; border: none; border-radius: 5px; padding: 4px 6px; }
QToolButton:hover { background: %7; }
QToolButton:checked { background: %8; color: %9; }
QToolButton:disabled { color: %6; }
#productButton { font-weight: 600; padding: 6px 10px; }
#modeSwitch { background: %1; border: 1px solid %4; border-radius: 7px; }
#modeButton { padding: 5px 14px; }
#exportButton { background: %8; color: %9; padding: 6px 12px; }
#exportButton::menu-indicator, #productButton::menu-indicator { image: none; width: 0; }
#exportButton:disabled { background: %4; color: %6; }
#overlayButton { background: %3; border: 1px solid %4; }
#choice { border: 1px solid %4; }
#faceCell { border: 1px solid %4; }
#faceCell:checked { background: %8; color: %9; }
#noView { color: %6; }
#note { color: %6; }
#alertMark { color: #e5484d; }
#noteMark { color: %6; }
#snapshotCurrent { background: %7; border-radius: 5px; }
#snapshotTime { color: %6; font-size: 11px; }
QLineEdit { background: %1; color: %5; border: 1px solid %4; border-radius: 5px; padding: 3px 6px; selection-background-color: %8; }
QLineEdit:focus { border-color: %8; }
#levelName { background: transparent; border-color: transparent; font-size: 13px; }
#levelName:hover, #levelName:focus { border-color: %4; background: %1; }
QPushButton { background: %3; color: %5; border: 1px solid %4; border-radius: 5px; padding: 4px 10px; }
QPushButton:hover { background: %7; }
QPushButton:disabled { color: %6; }
#restartButton { background: %8; color: %9; }
QComboBox { background: %1; color: %5; border: 1px solid %4; border-radius: 5px; padding: 3px 6px; }
QMenu { background: %3; color: %5; border: 1px solid %4; }
QMenu::item:selected { background: %7; }
QFrame#separator { color: %4; }
QToolTip { background: %3; color: %5; border: 1px solid %4; }
QToolButton::menu-button { border: none; width: 12px; background: transparent; }
QToolButton::menu-arrow { width: 8px; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }
QScrollBar::handle:vertical { background: %4; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)";
    // The argument order must match Scheme's field order, since placeholder %n takes the nth
    // argument.
    return css.arg(s.ground, s.panel, s.raised, s.line, s.text, s.muted, s.hover, s.accent,
                   s.accentText);
}

}  // namespace

// Qt's lightness runs from 0 to 255, and anything below the midpoint counts as dark. A window
// colour of #202020 has lightness 32, so the dark scheme is used.
bool systemIsDark() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

void applyShellStyle(QWidget& shell) {
    // Rooms in the list draw from the palette: give it the scheme's colours too.
    const Scheme& s = systemIsDark() ? DARK : LIGHT;
    // This starts from the shell's current palette, changes only the listed roles and sets it
    // back. Child widgets inherit it unless they set their own.
    QPalette p = shell.palette();
    p.setColor(QPalette::Base, QColor(s.panel));
    p.setColor(QPalette::Text, QColor(s.text));
    p.setColor(QPalette::Highlight, QColor(s.accent));
    p.setColor(QPalette::HighlightedText, QColor(s.accentText));
    p.setColor(QPalette::AlternateBase, QColor(s.hover));
    p.setColor(QPalette::Button, QColor(s.line));
    p.setColor(QPalette::ButtonText, QColor(s.text));
    p.setColor(QPalette::PlaceholderText, QColor(s.muted));
    p.setColor(QPalette::Window, QColor(s.ground));
    p.setColor(QPalette::WindowText, QColor(s.text));
    shell.setPalette(p);
    // The style sheet is set after the palette, and it overrides the palette for every selector it
    // names.
    shell.setStyleSheet(styleOf(s));
    // findChild searches recursively and returns the first TitleBar it finds, or nothing. The
    // bar's Highlight gets the hover colour, not the accent.
    if (auto* bar = shell.findChild<TitleBar*>()) {
        QPalette b = bar->palette();
        b.setColor(QPalette::Window, QColor(s.panel));
        b.setColor(QPalette::Mid, QColor(s.line));
        b.setColor(QPalette::WindowText, QColor(s.text));
        b.setColor(QPalette::Highlight, QColor(s.hover));
        bar->setPalette(b);
    }
}

}  // namespace cubrik
