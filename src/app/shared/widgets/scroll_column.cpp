/*
 * Builds a vertical scroll area with a content page and its column layout, and returns all three
 * to the caller. With a host, the scroll area fills the host through a margin-free layout; without
 * one, the caller places it.
 */
#include "shared/widgets/scroll_column.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace plenora {

ScrollColumn makeScrollColumn(const QMargins& margins, int spacing, const ScrollColumnOptions& options)
{
    auto* scroll = new QScrollArea(options.host);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable with no horizontal bar, the page takes the viewport's width and scrolls only
    // vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (options.transparentSheet) {
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    }
    scroll->viewport()->setAutoFillBackground(false);
    if (options.host) {
        auto* outer = new QVBoxLayout(options.host);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
    }
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget switched it on
    return {scroll, page, column};
}

}  // namespace plenora
