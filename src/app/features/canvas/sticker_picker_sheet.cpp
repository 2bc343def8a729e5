/*
 * Builds the sticker picker bottom sheet. It has a title, a search field, a results section, the
 * quick picks, one grid per category, and the paged extended list. StickerPickerSheetState holds
 * the search text, results, loading flag and extended pages, and tells the view about changes
 * through changed and extendedGrew. StickerPickerSheet listens to both signals: changed switches
 * between the spinner and the list and rebuilds the results grid, while extendedGrew appends only
 * the new tiles. Every grid hands a tapped emoji to pick, which closes the sheet with it.
 * showStickerPicker awaits that result.
 */
#include "features/canvas/sticker_picker_sheet.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/canvas/canvas_focus_ring.h"
#include "features/canvas/canvas_search_field.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/progress_spinner.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace plenora {

QFont emojiFont(double pixelSize)
{
    QFont f;
    // The families are tried in order, so whichever emoji font the platform has is used.
    f.setFamilies({QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"), QStringLiteral("Apple Color Emoji")});
    // The size is rounded and kept at least 1 pixel, so 0.4 becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return f;
}

QString emojiGlyphText(const QString& text)
{
    QString out = text;
    out.remove(QChar(0xFE0F));
    return out;
}

// --- state ------------------------------------------------------------------------------------

StickerPickerSheetState::StickerPickerSheetState(QObject* parent)
    : QObject(parent), extended_(StickerCatalog::pageExtended(0))
{
}

const QStringList& StickerPickerSheetState::quickPicks()
{
    static const QStringList picks{
        QStringLiteral("✨"), QStringLiteral("🌸"), QStringLiteral("💫"), QStringLiteral("🦋"),
        QStringLiteral("🌿"), QStringLiteral("☁️"), QStringLiteral("🎀"), QStringLiteral("💕"),
        QStringLiteral("🌈"), QStringLiteral("⭐"), QStringLiteral("🎉"), QStringLiteral("💜"),
        QStringLiteral("🌙"), QStringLiteral("☀️"), QStringLiteral("🍀"), QStringLiteral("🎵"),
        QStringLiteral("💖"), QStringLiteral("🌺"), QStringLiteral("🦄"), QStringLiteral("🐱"),
        QStringLiteral("🐶"), QStringLiteral("🍕"), QStringLiteral("☕"), QStringLiteral("🎨"),
    };
    return picks;
}

void StickerPickerSheetState::search(const QString& text)
{
    // The text is stored even when no search runs, because resultsShown reads it.
    searchText_ = text;
    if (text.trimmed().size() >= 2) {
        loading_ = true;
        emit changed();
        // runSearch is started but not awaited. search returns at once, and the outcome reaches
        // the view later through changed.
        runSearch(text);
    } else {
        // Below two trimmed characters, any earlier results are dropped and the spinner is hidden
        // straight away.
        results_.clear();
        loading_ = false;
        emit changed();
    }
}

QCoro::Task<void> StickerPickerSheetState::runSearch(QString text)
{
    // The guard lets a search that finishes after the state has been destroyed return without
    // touching freed members.
    QPointer<StickerPickerSheetState> self(this);
    std::vector<StickerSearchResult> found = co_await StickerCatalog::searchOnline(text);
    if (!self) {
        co_return;
    }
    results_ = std::move(found);
    loading_ = false;
    emit changed();
}

void StickerPickerSheetState::loadMore()
{
    // page_ moves forward even when the page comes back empty.
    ++page_;
    const std::vector<StickerSearchResult> more = StickerCatalog::pageExtended(page_);
    if (more.empty()) {
        return;
    }
    // from is the index of the first new entry, 32 after the first loadMore, so the view appends
    // only the new tiles.
    const int from = int(extended_.size());
    extended_.insert(extended_.end(), more.begin(), more.end());
    emit extendedGrew(from);
}

// --- tiles and grids --------------------------------------------------------------------------

EmojiTile::EmojiTile(const QString& emoji, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), emoji_(emoji)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(emoji);
    // The callback is moved into the click handler. An empty callback makes a tap do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) {
            onTap();
        }
    });
}

void EmojiTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The lavender fill gets stronger with interaction: 0.6 while pressed, 0.5 under the mouse,
    // 0.35 otherwise.
    QColor fill = AppColors::withAlpha(AppColors::lavender, isDown() ? 0.6 : (underMouse() ? 0.5 : 0.35));
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(box, fill);
    p.setFont(emojiFont(28));
    p.setPen(AppColors::ink);
    p.drawText(rect(), Qt::AlignCenter, emojiGlyphText(emoji_));
    QPainterPath ring;
    // The focus ring is inset by 1 pixel with radius 11, so it sits just inside the fill's
    // 12-pixel corners.
    ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
    paintCanvasFocusRing(p, this, ring);
}

StickerGrid::StickerGrid(const std::vector<StickerSearchResult>& results, OnPick onPick, QWidget* parent)
    : QWidget(parent), onPick_(std::move(onPick))
{
    // Creating the flow layout with this as parent installs it as the widget's layout, which
    // layout() returns below.
    new platform::ui::FlowLayout(this, 8, 8);
    layout()->setContentsMargins(0, 0, 0, 0);
    append(results);
}

void StickerGrid::setResults(const std::vector<StickerSearchResult>& results)
{
    // Only the tiles are deleted. Qt takes a deleted widget out of its layout, so the grid is
    // empty before the new tiles are appended.
    for (EmojiTile* t : tiles()) {
        delete t;
    }
    append(results);
}

void StickerGrid::append(const std::vector<StickerSearchResult>& results)
{
    for (const StickerSearchResult& r : results) {
        const QString text = r.character;
        // Each tile captures its own copy of the callback and its text, so a tap reports that
        // tile's emoji.
        OnPick pick = onPick_;
        layout()->addWidget(new EmojiTile(text, [pick, text] {
            if (pick) {
                pick(text);
            }
        }, this));
    }
    // This asks the layout to recompute the grid's height so that the scroll area grows with it.
    updateGeometry();
}

// Only direct children are returned, which are the tiles this grid added.
QList<EmojiTile*> StickerGrid::tiles() const { return findChildren<EmojiTile*>(Qt::FindDirectChildrenOnly); }

// --- sheet ------------------------------------------------------------------------------------

namespace {
ThemedLabel* heading(const QString& text)
{
    auto* label = new ThemedLabel(text, [](Brightness b) { return AppTypography::titleMedium(b); });
    label->setContentsMargins(0, 12, 0, 8);
    return label;
}

std::vector<StickerSearchResult> resultsOf(const QStringList& emoji)
{
    std::vector<StickerSearchResult> out;
    for (const QString& e : emoji) {
        out.push_back({e});
    }
    return out;
}
}  // namespace

StickerPickerSheet::StickerPickerSheet(QWidget* parent) : QWidget(parent), state_(new StickerPickerSheetState(this))
{
    setObjectName(QStringLiteral("StickerPickerSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 12);
    column->setSpacing(12);
    column->addWidget(new ThemedLabel(QStringLiteral("Stickers y emojis"), &AppTypography::titleLarge));
    search_ = new CanvasSearchField(QStringLiteral("Buscar stickers (corazón, gato, comida…)"));
    column->addWidget(search_);
    connect(search_, &CanvasSearchField::textChanged, state_, &StickerPickerSheetState::search);

    stack_ = new QStackedWidget();
    spinner_ = new ProgressSpinner();
    // The spinner is page 0 and the scroll list is page 1 of the stack. refresh depends on this
    // order.
    stack_->addWidget(spinner_);

    // The callback captures this. The grids are children of the sheet and cannot outlive it.
    auto onPick = [this](const QString& e) { pick(e); };
    auto* body = new QWidget();
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    resultsSection_ = new QWidget();
    auto* rs = new QVBoxLayout(resultsSection_);
    rs->setContentsMargins(0, 0, 0, 0);
    rs->setSpacing(0);
    rs->addWidget(heading(QStringLiteral("Resultados")));
    resultsGrid_ = new StickerGrid({}, onPick);
    rs->addWidget(resultsGrid_);
    list->addWidget(resultsSection_);

    list->addWidget(heading(QStringLiteral("Rápidos")));
    list->addWidget(new StickerGrid(resultsOf(StickerPickerSheetState::quickPicks()), onPick));
    for (const StickerCategory& c : StickerCatalog::categories()) {
        list->addWidget(heading(c.name));
        QStringList emoji;
        for (const QString& code : c.codes) {
            // Category codes are stored as hexadecimal, so they are converted here before they
            // become tiles.
            emoji.append(StickerCatalog::hexToEmoji(code));
        }
        list->addWidget(new StickerGrid(resultsOf(emoji), onPick));
    }
    list->addWidget(heading(QStringLiteral("Explorar más")));
    // The grid starts with whatever the state already holds, which is page 0. Later pages arrive
    // through extendedGrew.
    extendedGrid_ = new StickerGrid(state_->extended(), onPick);
    list->addWidget(extendedGrid_);
    loadMore_ = new QPushButton(QStringLiteral("Cargar más stickers"));
    loadMore_->setObjectName(QStringLiteral("stickerLoadMore"));
    loadMore_->setFlat(true);
    loadMore_->setCursor(Qt::PointingHandCursor);
    loadMore_->setIcon(platform::ui::IconLoader::icon(QStringLiteral("keyboard_arrow_down"), AppColors::ink, 20));
    connect(loadMore_, &QPushButton::clicked, state_, &StickerPickerSheetState::loadMore);
    list->addSpacing(8);
    list->addWidget(loadMore_, 0, Qt::AlignHCenter);
    list->addStretch(1);

    scroll_ = new QScrollArea();
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);  // Tab goes to the tiles, not to the list
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(body);
    scroll_->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    stack_->addWidget(scroll_);
    column->addWidget(stack_, 1);

    connect(state_, &StickerPickerSheetState::changed, this, &StickerPickerSheet::refresh);
    connect(state_, &StickerPickerSheetState::extendedGrew, this, [this](int from) {
        const auto& all = state_->extended();
        // The slice from `from` to the end is exactly what loadMore just added.
        extendedGrid_->append(std::vector<StickerSearchResult>(all.begin() + from, all.end()));
    });
    // This sets the first stack page and hides the empty results section before the sheet is
    // shown.
    refresh();
}

void StickerPickerSheet::refresh()
{
    stack_->setCurrentIndex(state_->isLoading() ? 0 : 1);
    // The results grid is rebuilt on every change, including one that only toggles the loading
    // flag.
    resultsGrid_->setResults(state_->results());
    resultsSection_->setVisible(state_->resultsShown());
}

void StickerPickerSheet::pick(const QString& emoji) { platform::ui::BottomSheet::done(this, emoji); }

QCoro::Task<std::optional<QString>> showStickerPicker(QWidget* context)
{
    auto* sheet = new StickerPickerSheet();
    const platform::ui::SheetExtents extents{StickerPickerSheet::kInitialHeight, StickerPickerSheet::kMinHeight,
                                             StickerPickerSheet::kMaxHeight};
    const platform::ui::ModalResult result = co_await platform::ui::BottomSheet::show(context, sheet, extents);
    // A result that is missing or not a string, for example when the sheet is dismissed, counts as
    // no choice.
    if (!result || !result->canConvert<QString>()) {
        co_return std::nullopt;
    }
    co_return result->toString();
}

}  // namespace plenora
