#pragma once

#include "features/canvas/sticker_catalog.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace plenora {

class CanvasSearchField;
class ProgressSpinner;

// The font that draws emoji text, at a pixel size.
QFont emojiFont(double pixelSize);
// The text to draw in the emoji font: the emoji presentation selector U+FE0F taken out. The
// emoji font has no glyph of its own for it, so the selector would be drawn from another font
// and split the sequence around it: the rainbow flag (white flag, U+FE0F, ZWJ, rainbow) would
// show as a white flag beside a rainbow. In the emoji font every emoji is drawn as emoji anyway.
QString emojiGlyphText(const QString& text);

// The state of an open sticker picker: the search text and its results, the loading flag and
// the extended list loaded a page at a time. Searches are not cancelled: the one that ends last
// gives the results.
class StickerPickerSheetState : public QObject {
    Q_OBJECT
public:
    explicit StickerPickerSheetState(QObject* parent = nullptr);

    const QString& searchText() const { return searchText_; }
    const std::vector<StickerSearchResult>& results() const { return results_; }
    bool isLoading() const { return loading_; }
    int page() const { return page_; }
    const std::vector<StickerSearchResult>& extended() const { return extended_; }
    // The "Resultados" section shows.
    bool resultsShown() const { return !searchText_.trimmed().isEmpty() && !results_.empty(); }

    // Runs on every change of the search field.
    void search(const QString& text);
    // Appends the next page of the extended list.
    void loadMore();

    // The 24 quick picks.
    static const QStringList& quickPicks();

signals:
    void changed();
    void extendedGrew(int from);

private:
    QCoro::Task<void> runSearch(QString text);

    QString searchText_;
    std::vector<StickerSearchResult> results_;
    bool loading_ = false;
    int page_ = 0;
    std::vector<StickerSearchResult> extended_;
};

// A 52 × 52 tile with an emoji at size 28 on lavender at 35 %; a tap runs its action.
class EmojiTile : public QAbstractButton {
    Q_OBJECT
public:
    EmojiTile(const QString& emoji, std::function<void()> onTap, QWidget* parent = nullptr);
    const QString& emoji() const { return emoji_; }
    QSize sizeHint() const override { return {kSize, kSize}; }
    static constexpr int kSize = 52;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString emoji_;
};

// One tile per result, in rows that wrap; a tap gives the result's text to the callback.
class StickerGrid : public QWidget {
    Q_OBJECT
public:
    using OnPick = std::function<void(const QString&)>;
    StickerGrid(const std::vector<StickerSearchResult>& results, OnPick onPick, QWidget* parent = nullptr);

    void setResults(const std::vector<StickerSearchResult>& results);
    void append(const std::vector<StickerSearchResult>& results);
    QList<EmojiTile*> tiles() const;

private:
    OnPick onPick_;
};

// The sheet of the sticker picker: title, search field, and (unless loading) the results, the
// quick picks, the categories, the extended list and "Cargar más stickers". A tap on a tile
// closes the sheet with its emoji.
class StickerPickerSheet : public QWidget {
    Q_OBJECT
public:
    explicit StickerPickerSheet(QWidget* parent = nullptr);

    StickerPickerSheetState* state() const { return state_; }
    CanvasSearchField* searchField() const { return search_; }
    ProgressSpinner* spinner() const { return spinner_; }
    QWidget* resultsSection() const { return resultsSection_; }
    StickerGrid* resultsGrid() const { return resultsGrid_; }
    StickerGrid* extendedGrid() const { return extendedGrid_; }
    QPushButton* loadMoreButton() const { return loadMore_; }
    QScrollArea* list() const { return scroll_; }

    static constexpr double kInitialHeight = 0.65;
    static constexpr double kMinHeight = 0.40;
    static constexpr double kMaxHeight = 0.92;

private:
    void refresh();
    void pick(const QString& emoji);

    StickerPickerSheetState* state_;
    CanvasSearchField* search_;
    QStackedWidget* stack_;
    ProgressSpinner* spinner_;
    QScrollArea* scroll_;
    QWidget* resultsSection_;
    StickerGrid* resultsGrid_;
    StickerGrid* extendedGrid_;
    QPushButton* loadMore_;
};

// Opens the sticker picker over the window of `context`; gives the chosen emoji, or none when
// the sheet is closed without a choice.
QCoro::Task<std::optional<QString>> showStickerPicker(QWidget* context);

}  // namespace plenora
