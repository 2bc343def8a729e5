#pragma once

class QVBoxLayout;
class QWidget;

namespace plenora {

// The frame of a budget sheet page: one vertical scrolling column over the whole page with a
// 16 px inset (96 at the end, clear of the brain-dump button), through which the page's
// background shows. Gives the column to fill; it has no
// spacing of its own, and a stretch at its end is the caller's choice.
QVBoxLayout* makeSheetPageColumn(QWidget* page);

// A sheet page that holds one view (a table) at the top of that column.
void placeInSheetPage(QWidget* page, QWidget* content);

}  // namespace plenora
