#include "WindowsFrame.h"

#include <windows.h>
#include <dwmapi.h>

namespace cubrik {
namespace {

// Spelled out because older SDKs lack the names.
constexpr DWORD BORDER_COLOR = 34;         // DWMWA_BORDER_COLOR
constexpr DWORD CORNER_PREFERENCE = 33;    // DWMWA_WINDOW_CORNER_PREFERENCE
constexpr DWORD COLOR_NONE = 0xFFFFFFFE;   // DWMWA_COLOR_NONE
constexpr DWORD CORNER_ROUND = 2;          // DWMWCP_ROUND

}  // namespace

void setFrameAttributes(void* hwnd) {
    if (!hwnd) return;
    HWND window = static_cast<HWND>(hwnd);
    DwmSetWindowAttribute(window, BORDER_COLOR, &COLOR_NONE, sizeof(COLOR_NONE));
    DwmSetWindowAttribute(window, CORNER_PREFERENCE, &CORNER_ROUND, sizeof(CORNER_ROUND));
}

}  // namespace cubrik
