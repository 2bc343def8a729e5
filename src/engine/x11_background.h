#pragma once
// The background of a top-level window on X11: what the X server paints into the window by
// itself, when it is mapped and where a resize uncovers it, before the program's own paint of
// it reaches the screen. Requests go through the toolkit's own connection and X library (loaded
// with its platform plugin, looked up rather than linked); every one of them is checked, so that
// a refused request changes nothing and reports nothing. Not on Windows.

#include <QImage>

#include <cstdint>

struct xcb_connection_t;

namespace plenora::lumen::x11 {

// A plain colour, as a pixel of a window with or without alpha.
void setBackgroundColour(xcb_connection_t* connection, uint32_t window, QRgb colour, bool alpha);

// The frame as the window's background: a picture of the window's own size, depth and pixel
// layout made on the server from `frame` (the window's buffer), so that the map shows that frame
// at once. Gives false, having sent nothing, where it cannot apply (no X library, a picture of
// another size or pixel layout than the window's); a request the server refuses leaves the
// background as it was. The background should be made a colour again once the window's first
// paint reached it: a later resize would show this picture where the window grew.
bool setBackgroundPicture(xcb_connection_t* connection, uint32_t window, const QImage& frame);

}  // namespace plenora::lumen::x11
