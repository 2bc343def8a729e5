#pragma once

#include <QMargins>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace plenora {

// A page's vertical scroll area through which the background shows, and the column inside it.
struct ScrollColumn {
    QScrollArea* scroll;
    QWidget* page;
    QVBoxLayout* column;
};

struct ScrollColumnOptions {
    // When given, the scroll area is made its child and fills it, through a layout of no margins.
    QWidget* host = nullptr;
    // The area's style sheet that keeps its background transparent. Without it nothing of the
    // area paints all the same (no frame, the viewport does not fill), and the page's widgets are
    // not styled through a sheet of its own as they are added or repainted.
    bool transparentSheet = true;
};

ScrollColumn makeScrollColumn(const QMargins& margins, int spacing, const ScrollColumnOptions& options = {});

}  // namespace plenora
