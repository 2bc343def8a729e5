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

ScrollColumn makeScrollColumn(const QMargins& margins, int spacing);

}  // namespace plenora
