#pragma once

// A full canvas page for the benches that draw: 200 strokes of 60 points, wavy lines over the
// whole page, in the pastel swatches and widths from 2 to 11.
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_screen_state.h"

#include <QSize>

#include <cmath>

namespace plenora::bench {

inline void drawWavyStrokes(CanvasEditorScreenState* s, QSize area)
{
    for (int i = 0; i < 200; ++i) {
        s->choosePenColor(CanvasEditorScreen::swatchColors()[std::size_t(i % 6)]);
        s->setPenWidth(2 + i % 10);
        const double y0 = (i * 37) % area.height();
        s->onPanStart({0, y0});
        for (int k = 1; k < 60; ++k) {
            s->onPanUpdate({k * area.width() / 60.0, y0 + 30 * std::sin(k / 5.0 + i)});
        }
        s->onPanEnd();
    }
}

}  // namespace plenora::bench
