/*
 * Builds the vision-board screen: a scrolling page with a card that opens the vision canvas,
 * phrase chips that also open it, one pinned tile per goal from a live goal query, and a bottom
 * sheet that adds a goal with an optional photo. Each change of the query runs refresh, which
 * keeps tiles whose goal is unchanged and makes new ones for the rest. refresh then calls
 * givePhotos, which gives each tile its photo from a per-path cache or reads the photo on a single
 * low-priority pool thread. GoalTile fixes its own size from its title lines when it is built, so
 * the flow layout can place it before any photo arrives.
 */
#include "features/wellness/vision_board_screen.h"

#include "core/providers/router_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "data/repositories/goal_repository.h"
#include "features/goals/goal_colors.h"
#include "features/goals/journal_widgets.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"
#include "platform/system/image_picker.h"
#include "platform/system/image_reading.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/brightness.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_style.h"
#include "shared/live_list.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/lavender_fab.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QVBoxLayout>

namespace plenora {

namespace {

const QColor kCork = QColor::fromRgba(0xFF8B6914);
// Inner margin of a tile on every side; the title wraps to the tile width less twice this.
constexpr int kTilePadding = 10;
constexpr int kShadowRoom = 6;  // the shadow's offset and blur, outside the tile's shape
constexpr int kPinSize = 16;

// The photo cut to fill the box (centred), decoded no larger than the box needs.
QImage readCover(const QString& path, QSize box)
{
    QImageReader reader(path);
    return platform::readImageCover(reader, box);
}

// Where the board's photos are read: one thread at a time, below the UI thread's priority, so
// that reading many does not take the processor from the UI thread.
QThreadPool* photoReading()
{
    // The static local is initialised once, on the first call, and later calls get the same pool;
    // the language makes that first initialisation thread-safe.
    static QThreadPool* pool = [] {
        // Owned by the application, which waits for a read still running when it ends.
        auto* p = new QThreadPool(QCoreApplication::instance());
        // With one thread, photos are read one after another in the order their reads were queued.
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return pool;
}

// The text broken into at most maxLines lines of the width; the last line ends in "…" when
// text is left over.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines are created until the layout runs out of text, so a short title gives fewer lines than
    // maxLines.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // The line that would be the last allowed one takes everything from its start on, with
        // whitespace runs collapsed, and is cut with an ellipsis if too wide; with maxLines 3 this
        // happens on the third line, and with maxLines 1 on the first.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            lines << QFontMetrics(font).elidedText(rest, Qt::ElideRight, int(width));
            break;
        }
        // Earlier lines keep only the characters the layout placed on them, without the space they
        // broke at.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The chosen photo in the add sheet: 120 high, corners of 12.
class PhotoPreview : public QWidget {
public:
    explicit PhotoPreview(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(120); }
    void setPath(const QString& path)
    {
        path_ = path;
        image_ = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The image is read again after setPath clears it or after a resize, because it is cut to
        // fill the widget's exact size; this read runs on the UI thread during painting.
        if (image_.isNull() || image_.size() != size()) {
            image_ = readCover(path_, size());
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        // Clipping to the rounded shape rounds the photo's corners as well as the fill.
        p.setClipPath(shape);
        // A null image, from a file that cannot be read as an image, shows the tinted block with a
        // centred 32-pixel broken-image icon.
        if (image_.isNull()) {
            p.fillPath(shape, AppColors::withAlpha(AppColors::lavender, 0.3));
            platform::ui::IconLoader::paint(p, QRectF(width() / 2.0 - 16, height() / 2.0 - 16, 32, 32),
                                            QStringLiteral("broken_image"), AppColors::inkMuted);
        } else {
            p.drawImage(QPointF(0, 0), image_);
        }
    }

private:
    QString path_;
    QImage image_;
};

QPushButton* makeButton(const QString& text, bool filled, const QString& icon)
{
    auto* b = new QPushButton(text);
    b->setProperty("kind", filled ? QStringLiteral("filled") : QStringLiteral("text"));
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!filled) {
        // The outlined form: the text button with a lavender outline, its text in the body's
        // colour so that it reads on the sheet.
        const bool dark = isDark(platform::ui::applicationBrightness());
        b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %2; }")
                             .arg(AppColors::lavender.name(), (dark ? AppColors::cream : AppColors::ink).name()));
    }
    if (!icon.isEmpty()) {
        // Filled buttons get an ink icon; outlined ones get cream in the dark theme and ink in the
        // light one, matching the text colour set above.
        const QColor iconColor = filled || !isDark(platform::ui::applicationBrightness()) ? AppColors::ink : AppColors::cream;
        b->setIcon(platform::ui::IconLoader::icon(icon, iconColor, 18));
        b->setIconSize(QSize(18, 18));
    }
    return b;
}

}  // namespace

const QStringList& boardPhrases()
{
    // Built once on first use and shared by every caller; the screen makes one chip per phrase, in
    // this order.
    static const QStringList phrases = {QStringLiteral("Viajar sin prisa"),     QStringLiteral("Salud plena"),
                                        QStringLiteral("Creatividad libre"),    QStringLiteral("Abundancia consciente"),
                                        QStringLiteral("Amor propio"),          QStringLiteral("Aprender algo nuevo")};
    return phrases;
}

// --- GoalTile --------------------------------------------------------------------------------

GoalTile::GoalTile(const Goal& goal, QWidget* parent)
    : QWidget(parent), goal_(goal), title_(goal.title()), category_(goal.category()), photoPath_(goal.imageUrl()),
      color_(goalCardColor(goal.title()))
{
    setObjectName(QStringLiteral("GoalTile"));
    // A goal with a photo path gets the wider tile before its photo is read and even if it cannot
    // be read, so the size never changes when the photo arrives.
    const int width = hasPhotoPath() ? kPhotoWidth : kPlainWidth;
    const Brightness b = platform::ui::applicationBrightness();
    const QFont titleFont = AppTypography::labelLarge(b).font();
    const QFont categoryFont = AppTypography::bodySmall(b).font();
    titleLines_ = wrapLines(title_, titleFont, width - 2 * kTilePadding, 3);
    // Example: a photo tile with two title lines of spacing 20 is 100 + 10 + 16 + 4 + 40 + 10 =
    // 180 high; a category adds 2 plus its line spacing, and the shadow room below makes the
    // widget 166 wide.
    int height = (hasPhotoPath() ? kPhotoHeight : 0) + kTilePadding + kPinSize + 4 +
                 int(titleLines_.size()) * QFontMetrics(titleFont).lineSpacing() + kTilePadding;
    if (category_) {
        height += 2 + QFontMetrics(categoryFont).lineSpacing();
    }
    setToolTip(title_);
    // The widget is the tile plus room for its shadow at the right and the bottom.
    setFixedSize(width + kShadowRoom, height + kShadowRoom);
}

void GoalTile::setPhoto(const QImage& photo)
{
    photo_ = photo;
    // A null photo still marks the tile as read, so paintEvent shows the broken-image block and
    // givePhotos stops asking for it.
    photoRead_ = true;
    update();
}

// The card is the widget less the shadow room on the right and bottom; the shadow is painted in
// that room.
QRectF GoalTile::cardRect() const { return QRectF(0, 0, width() - kShadowRoom, height() - kShadowRoom); }

void GoalTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const QRectF card = cardRect();

    // The soft shadow: black at 10 %, offset (2, 2), spread over 4 pixels.
    p.setPen(Qt::NoPen);
    // Four rounded rectangles, grown by 2, 1.5, 1 and 0.5 pixels on each side, each at 2.5 %
    // black: the middle, under all four, reaches about 10 % and the outer rings fade, which gives
    // the blur.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(AppColors::withAlpha(AppColors::black, 0.1 / 4));
        p.drawRoundedRect(card.translated(2, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), 16 + i / 2.0, 16 + i / 2.0);
    }

    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    // Everything painted after this is clipped to the card's rounded shape, so the photo's top
    // corners are rounded too.
    p.setClipPath(shape);
    // The opaque base goes first so that the 55 % tint lies over a known colour, not over whatever
    // is behind the tile.
    p.fillPath(shape, isDark(b) ? AppColors::nightSurface : AppColors::cream);
    p.fillPath(shape, AppColors::withAlpha(color_, 0.55));

    double y = card.top();
    if (hasPhotoPath()) {
        const QRectF photoRect(card.left(), y, card.width(), kPhotoHeight);
        // Unread photo: the tint alone as a placeholder. Read but null: the tint plus a
        // broken-image icon. Otherwise the photo, drawn unscaled because it was read to fill
        // exactly 160 by 100.
        if (!photoRead_) {
            p.fillRect(photoRect, AppColors::withAlpha(color_, 0.3));
        } else if (photo_.isNull()) {
            p.fillRect(photoRect, AppColors::withAlpha(color_, 0.3));
            platform::ui::IconLoader::paint(p, QRectF(photoRect.center() - QPointF(16, 16), QSizeF(32, 32)),
                                            QStringLiteral("broken_image"), AppColors::inkMuted);
        } else {
            p.drawImage(photoRect.topLeft(), photo_);
        }
        // The photo block's height is added in every state, so the pin and text never move when
        // the photo arrives.
        y += kPhotoHeight;
    }
    y += kTilePadding;
    platform::ui::IconLoader::paint(p, QRectF(card.left() + kTilePadding, y, kPinSize, kPinSize), QStringLiteral("keep"),
                                    AppColors::ink);
    y += kPinSize + 4;

    const platform::ui::TextStyle titleStyle = AppTypography::labelLarge(b);
    p.setFont(titleStyle.font());
    p.setPen(AppColors::ink);
    const QFontMetrics tm(titleStyle.font());
    // The lines were wrapped in the constructor, so what is drawn matches the height the tile was
    // given; each baseline is the line's top plus the font's ascent.
    for (const QString& line : titleLines_) {
        p.drawText(QPointF(card.left() + kTilePadding, y + tm.ascent()), line);
        y += tm.lineSpacing();
    }
    if (category_) {
        const platform::ui::TextStyle categoryStyle = AppTypography::bodySmall(b);
        p.setFont(categoryStyle.font());
        p.setPen(AppColors::withAlpha(AppColors::ink, 0.7));
        const QFontMetrics cm(categoryStyle.font());
        y += 2;
        // The category stays on one line, cut with an ellipsis to the card's inner width.
        p.drawText(QPointF(card.left() + kTilePadding, y + cm.ascent()),
                   cm.elidedText(*category_, Qt::ElideRight, int(card.width()) - 2 * kTilePadding));
    }
}

// --- VisionGoalSheet -------------------------------------------------------------------------

VisionGoalSheet::VisionGoalSheet(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("VisionGoalSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(14);

    title_ = new QLineEdit();
    title_->setObjectName(QStringLiteral("visionGoalTitle"));
    column->addWidget(new DecoratedField(title_, QStringLiteral("Meta o sueño para el tablero")));

    preview_ = new PhotoPreview();
    preview_->setObjectName(QStringLiteral("visionGoalPreview"));
    // Hidden until a photo is chosen; showPhoto shows it.
    preview_->hide();
    column->addWidget(preview_);

    pick_ = makeButton(QStringLiteral("Añadir foto"), false, QStringLiteral("photo_library"));
    pick_->setObjectName(QStringLiteral("visionGoalPhoto"));
    // The click starts the picker coroutine without waiting; a failure escaping it goes to
    // logFailure under the vision board tag.
    connect(pick_, &QPushButton::clicked, this, [this] { platform::logFailure(pickPhoto(), QStringLiteral("vision board")); });
    column->addWidget(pick_);

    add_ = makeButton(QStringLiteral("Añadir al tablero"), true, QString());
    add_->setObjectName(QStringLiteral("visionGoalAdd"));
    column->addWidget(add_);
    column->addStretch(1);
    // The callback reads the repository and photo_ when the title is submitted, so a photo chosen
    // after the sheet opened is included.
    submit_ = new platform::ui::TitleSubmit(title_, add_, [this](const QString& title) {
        return store(container_.read(goalRepositoryProvider), title, photo_);
    });
    submit_->addControl(pick_);
}

void VisionGoalSheet::showPhoto()
{
    if (photo_) {
        // With no photo the preview keeps its old path but is hidden below.
        static_cast<PhotoPreview*>(preview_)->setPath(*photo_);
    }
    preview_->setVisible(photo_.has_value());
    pick_->setText(photo_ ? QStringLiteral("Cambiar foto") : QStringLiteral("Añadir foto"));
}

QCoro::Task<void> VisionGoalSheet::pickPhoto()
{
    // The sheet may be closed and deleted while the picker is open, so after the await nothing is
    // touched until self is checked.
    QPointer<VisionGoalSheet> self(this);
    std::optional<QString> picked;
    QString problem;
    try {
        picked = co_await platform::ImagePicker::instance().pickImage(this, {.maxWidth = 1200, .imageQuality = 85});
    } catch (const Failure& f) {
        problem = f.message();
    } catch (...) {
        problem = QStringLiteral("No se pudo abrir la foto.");
    }
    if (!self) {
        co_return;
    }
    if (!problem.isEmpty()) {
        platform::ui::SnackBar::show(self, problem);
        co_return;
    }
    // No value means the picker was cancelled: the previous photo, if any, stays chosen.
    if (picked) {
        photo_ = picked;
        showPhoto();
    }
}

// Static, with every argument taken by value, so the coroutine frame holds its own copies and does
// not need the sheet while the goal is stored.
QCoro::Task<void> VisionGoalSheet::store(std::shared_ptr<GoalRepository> repository, QString title,
                                         std::optional<QString> photo)
{
    co_await repository->addGoal(title, {.category = std::nullopt, .imageUrl = photo});
}

// --- VisionBoardScreen -----------------------------------------------------------------------

VisionBoardScreen::VisionBoardScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("VisionBoardScreen"));

    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 8, 20, 96), 14);

    auto* intro = new ThemedLabel(QStringLiteral("Tu tablero de corcho — sueños, metas e inspiración"), &AppTypography::bodyMedium);
    intro->setWordWrap(true);
    column->addWidget(intro);

    // The way to the vision canvas.
    auto* canvasRow = new QWidget();
    auto* canvasLayout = new QHBoxLayout(canvasRow);
    canvasLayout->setContentsMargins(0, 0, 0, 0);
    canvasLayout->setSpacing(14);
    auto* cork = new QWidget();
    cork->setFixedSize(56, 56);
    cork->setObjectName(QStringLiteral("visionCorkTile"));
    // Clicks pass through the cork square to the glass card, so the whole row opens the canvas.
    cork->setAttribute(Qt::WA_TransparentForMouseEvents);
    cork->setStyleSheet(QStringLiteral("QWidget#visionCorkTile { background: rgba(139, 105, 20, 0.4); border-radius: 14px; }"));
    // A plain QWidget paints its style-sheet background only with this attribute.
    cork->setAttribute(Qt::WA_StyledBackground);
    auto* corkLayout = new QHBoxLayout(cork);
    corkLayout->setContentsMargins(0, 0, 0, 0);
    corkLayout->addWidget(new IconGlyph(QStringLiteral("keep"), AppColors::ink, 28), 0, Qt::AlignCenter);
    canvasLayout->addWidget(cork);
    auto* canvasText = new QVBoxLayout();
    canvasText->setSpacing(4);
    canvasText->addWidget(new ThemedLabel(QStringLiteral("Tablero creativo"), &AppTypography::titleMedium));
    auto* canvasLine = new ThemedLabel(QStringLiteral("Pega fotos, frases y stickers de tus sueños"), &AppTypography::bodySmall);
    canvasLine->setWordWrap(true);
    canvasText->addWidget(canvasLine);
    canvasLayout->addLayout(canvasText, 1);
    canvasLayout->addWidget(new IconGlyph(QStringLiteral("arrow_forward_ios"), AppColors::inkMuted, 18));
    canvasCard_ = new GlassCard(canvasRow, {.onTap = [this] { openCanvas(); }});
    canvasCard_->setObjectName(QStringLiteral("visionCanvasCard"));
    canvasCard_->setCursor(Qt::PointingHandCursor);
    column->addWidget(canvasCard_);

    // The phrases.
    column->addWidget(new ThemedLabel(QStringLiteral("Frases para tu tablero"), &AppTypography::titleMedium));
    auto* chipBox = new QWidget();
    auto* chipFlow = new platform::ui::FlowLayout(chipBox, 8, 8);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const QString& phrase : boardPhrases()) {
        // Each chip's colour comes from its phrase text, the way tiles take theirs from titles; a
        // tap opens the canvas.
        auto* chip = new PastelChip(phrase, goalCardColor(phrase), false, [this] { openCanvas(); });
        chipFlow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chipBox);

    // The goals.
    column->addWidget(new ThemedLabel(QStringLiteral("Metas en el tablero"), &AppTypography::titleMedium));
    tileBox_ = new QWidget();
    // The flow layout installs itself on tileBox_; refresh reaches it through tileBox_->layout().
    new platform::ui::FlowLayout(tileBox_, 12, 12);
    tileBox_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tileBox_);
    auto* emptyText = new ThemedLabel(QStringLiteral("Añade metas desde el botón + abajo"), &AppTypography::bodyMedium);
    emptyText->setWordWrap(true);
    emptyCard_ = new GlassCard(emptyText);
    emptyCard_->setObjectName(QStringLiteral("visionEmptyCard"));
    column->addWidget(emptyCard_);
    column->addStretch(1);

    auto* fab = new LavenderFab(QStringLiteral("add"), QStringLiteral("Añadir al tablero"));
    fab->setObjectName(QStringLiteral("visionFab"));
    connect(fab, &QAbstractButton::clicked, this, [this] { addGoal(); });
    fab_ = fab;

    scaffold_ = new SubPageScaffold(QStringLiteral("Vision Board"), scroll, QStringLiteral("/"), {.floatingActionButton = fab_});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    installBackKeys(this, QStringLiteral("/"));

    // When the provider gives a new repository, the query is reopened on it and replaces query_.
    container_.listen(goalRepositoryProvider, this, [this](const std::shared_ptr<GoalRepository>&) { openQuery(); });
    openQuery();
    // Sets the tiles and the empty state from whatever goals_ holds at this point.
    refresh();
}

VisionBoardScreen::~VisionBoardScreen() = default;

void VisionBoardScreen::openCanvas() { container_.read(routerProvider)->push(QStringLiteral("/canvas/vision")); }

void VisionBoardScreen::openQuery()
{
    // Replacing query_ drops this screen's hold on the earlier query; showLiveList then feeds
    // goals_ and calls refresh on each change.
    query_ = container_.read(goalRepositoryProvider)->watchGoals();
    showLiveList(*query_, this, goals_, OnListError::clear, [this] { refresh(); });
}

// isHidden reports only this card's own flag, so the answer holds while the screen is off screen,
// where isVisible would be false.
bool VisionBoardScreen::isEmptyShown() const { return !emptyCard_->isHidden(); }

void VisionBoardScreen::refresh()
{
    // A goal as it was keeps its tile; a new or changed one gets a new tile, in the list's order.
    QMultiHash<QString, GoalTile*> previous;
    for (GoalTile* t : tiles_) {
        previous.insert(t->goal().id(), t);
    }
    tiles_.clear();
    QLayout* flow = tileBox_->layout();
    // Only the layout items are deleted; the tile widgets stay children of tileBox_, so unchanged
    // ones can be put back.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item;
    }
    for (const Goal& g : goals_) {
        GoalTile* tile = nullptr;
        // Among old tiles with this id, the first whose goal equals g is reused and erased from
        // previous so it is not used twice; a goal that does not compare equal gets a new tile,
        // since a tile's size and text are fixed when it is built.
        for (auto it = previous.find(g.id()); it != previous.end() && it.key() == g.id(); ++it) {
            if (it.value()->goal() == g) {
                tile = it.value();
                previous.erase(it);
                break;
            }
        }
        if (!tile) {
            tile = new GoalTile(g, tileBox_);
        }
        flow->addWidget(tile);
        tiles_.append(tile);
    }
    // Leftover tiles belong to removed or changed goals: hidden now so they leave the board at
    // once, and deleted when control returns to the event loop.
    for (GoalTile* t : std::as_const(previous)) {
        t->hide();
        t->deleteLater();
    }
    tileBox_->setVisible(!goals_.empty());
    emptyCard_->setVisible(goals_.empty());
    // New tiles start unread, so photos are given out after every rebuild.
    givePhotos();
}

void VisionBoardScreen::givePhotos()
{
    // Photos of goals no longer on the board are let go.
    QSet<QString> shown;
    // The cache keeps only paths of goals now listed; after the one goal using a path is deleted,
    // that image is dropped and read again if the path comes back.
    for (const Goal& g : goals_) {
        if (g.imageUrl()) {
            shown.insert(*g.imageUrl());
        }
    }
    photos_.removeIf([&shown](const QHash<QString, QImage>::iterator& it) { return !shown.contains(it.key()); });

    for (GoalTile* tile : tiles_) {
        const std::optional<QString> path = tile->photoPath();
        // Tiles without a path, or already given their photo (a kept tile), are skipped.
        if (!path || tile->isPhotoRead()) {
            continue;
        }
        if (const auto found = photos_.constFind(*path); found != photos_.constEnd()) {
            tile->setPhoto(found.value());
            continue;
        }
        // A read already running for this path serves this tile from its callback, so no path is
        // read twice at once.
        if (photosReading_.contains(*path)) {
            continue;
        }
        photosReading_.insert(*path);
        auto* watcher = new QFutureWatcher<QImage>(this);
        // The callback runs on the UI thread and looks up tiles_ as it is then, so tiles made by a
        // refresh during the read also get the photo, and removed tiles are not touched.
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path = *path] {
            watcher->deleteLater();
            photosReading_.remove(path);
            const QImage photo = watcher->result();
            // The image is cached only if some tile still shows the path; a null image from an
            // unreadable file is cached too, so that file is not retried while it stays listed.
            bool wanted = false;
            for (GoalTile* t : tiles_) {
                if (t->photoPath() == path) {
                    t->setPhoto(photo);
                    wanted = true;
                }
            }
            if (wanted) {
                photos_.insert(path, photo);
            }
        });
        // Read to fill the photo box exactly, which is what paintEvent draws unscaled.
        const QSize box(GoalTile::kPhotoWidth, GoalTile::kPhotoHeight);
        // Queued on the single low-priority pool; readCover receives copies of the path and box.
        watcher->setFuture(QtConcurrent::run(photoReading(), readCover, *path, box));
    }
}

// The sheet's coroutine is started without waiting; logFailure takes its task.
void VisionBoardScreen::addGoal() { platform::logFailure(runAddSheet(), QStringLiteral("vision board")); }

QCoro::Task<void> VisionBoardScreen::runAddSheet()
{
    auto* sheet = new VisionGoalSheet(container_);
    co_await platform::ui::BottomSheet::show(this, sheet, {0.5, 0.4, 0.9});
}

}  // namespace plenora
