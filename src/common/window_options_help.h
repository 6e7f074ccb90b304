#pragma once

// The options both window programs take from Qt, and the one setting of the
// environment a user of a large screen wants, in the layout of the programs'
// --help (from which the manual pages are made).
inline constexpr const char* kWindowOptionsHelp =
    R"(  -style NAME            the look of the controls: fusion, or another style
                         Qt offers (the desktop's own by default)
  -stylesheet FILE       a Qt style sheet laid over every window
  -platform NAME         the window system: xcb (X11), wayland, or offscreen
                         (nothing shown)
  -display HOST:N        with xcb, the X display to open (else $DISPLAY)
  -qwindowgeometry WxH+X+Y
                         the size and place of the first window (-geometry
                         with xcb)
  -reverse               lays the windows out from right to left

QT_SCALE_FACTOR in the environment (for example 1.5) draws every window and
its text that much larger.
)";
