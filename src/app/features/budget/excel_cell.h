#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/text_style.h"

#include <QString>
#include <QWidget>

namespace plenora {

class ThemedLabel;

// Where a cell places its content: centre-left or centre-right.
enum class ExcelAlign { left, right };

// One cell of a sheet table: a content view inset 8 px left and right and 10 px top and bottom,
// a 1-pixel grid border in inkMuted at 0.25, and for header cells (header rows and the
// highlighted cells of totals rows) a lavender shade. Its width is its row's width shared out by
// flex weight (ExcelRow); its height is that of the row's tallest cell.
//
// Content that can grow sideways (labels, editors) takes the whole inset width and aligns its
// own text; content of a fixed size (buttons, check boxes) sits at the aligned side. Either is
// centred vertically.
class ExcelCell : public QWidget {
    Q_OBJECT

public:
    ExcelCell(QWidget* content, int flex, bool header = false, ExcelAlign align = ExcelAlign::left,
              QWidget* parent = nullptr);

    // A cell that shows a text in the cell style (label-large 700 for header cells, body-small
    // 500 otherwise; bold makes the weight 700). The text is plain text; left-aligned it wraps,
    // right-aligned (amounts) it stays on one line, cut in the middle with the whole text as
    // tooltip where the cell is too narrow.
    static ExcelCell* text(const QString& text, int flex, bool header = false, ExcelAlign align = ExcelAlign::left,
                           bool bold = false);
    // A cell without content.
    static ExcelCell* empty(int flex, bool header = false);

    QWidget* content() const { return content_; }
    int flex() const { return flex_; }
    bool isHeader() const { return header_; }
    ExcelAlign alignment() const { return align_; }

    // The label of a text cell (none for other cells), its text, and a new text for it.
    ThemedLabel* label() const { return label_; }
    QString text() const;
    void setText(const QString& text);

    // The cell styles by theme brightness.
    static platform::ui::TextStyle textStyle(Brightness b, bool header, bool bold = false);
    static QColor headerFill(Brightness b);
    static QColor borderColor();

    static constexpr int kInsetX = 8;
    static constexpr int kInsetY = 10;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* content_;
    ThemedLabel* label_ = nullptr;
    int flex_;
    bool header_;
    ExcelAlign align_;
};

}  // namespace plenora
