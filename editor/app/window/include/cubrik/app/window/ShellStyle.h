#pragma once
// The editor's colours: dark or light as the system's palette is.
class QWidget;

namespace cubrik {

// True when the application's palette is dark.
bool systemIsDark();
// Styles the shell for the system's scheme; call again when the palette changes.
void applyShellStyle(QWidget& shell);

}  // namespace cubrik
