#include "features/canvas/canvas_editor_screen_state.h"

#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/canvas/sticker_picker_sheet.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "platform/system/uuid.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/pop_or_go.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace plenora {

namespace {
const QString kOnboarding = QStringLiteral("onboarding");
const QString kVision = QStringLiteral("vision");

// The area a moved stroke's new segment covers.
QRectF segmentRect(QPointF a, QPointF b, double width)
{
    const double half = width / 2 + 2;
    return QRectF(a, b).normalized().adjusted(-half, -half, half, half);
}
}  // namespace

CanvasEditorScreenState::CanvasEditorScreenState(platform::ProviderContainer& container, QString pageType,
                                                 std::optional<QString> pageId, QObject* parent)
    : QObject(parent), container_(container), pageType_(std::move(pageType)), pageId_(std::move(pageId))
{
}

void CanvasEditorScreenState::attachView(QWidget* view, QWidget* pageArea)
{
    view_ = view;
    pageArea_ = pageArea;
}

void CanvasEditorScreenState::setTool(CanvasTool tool)
{
    tool_ = tool;
    emit changed();
}

void CanvasEditorScreenState::choosePenColor(QRgb color)
{
    penColor_ = color;
    tool_ = CanvasTool::pen;
    emit changed();
}

void CanvasEditorScreenState::setSheetColor(QRgb color)
{
    sheetColor_ = color;
    emit changed();
}

void CanvasEditorScreenState::setPenWidth(double width)
{
    if (width == penWidth_) {
        return;
    }
    penWidth_ = width;
    emit changed();
}

void CanvasEditorScreenState::setTitle(const QString& title) { title_ = title; }

CanvasStroke CanvasEditorScreenState::cloneStroke(const CanvasStroke& stroke)
{
    std::vector<QPointF> points(stroke.points().begin(), stroke.points().end());
    return {std::move(points), stroke.color(), stroke.width(), stroke.isEraser()};
}

void CanvasEditorScreenState::pushUndo()
{
    CanvasSnapshot snap;
    snap.strokes.reserve(strokes_.size());
    for (const CanvasStroke& s : strokes_) {
        snap.strokes.push_back(cloneStroke(s));
    }
    snap.stickers = stickers_;
    history_.push_back(std::move(snap));
    if (int(history_.size()) > kMaxHistory) {
        history_.erase(history_.begin());
    }
}

void CanvasEditorScreenState::undo()
{
    if (history_.empty()) {
        return;
    }
    CanvasSnapshot last = std::move(history_.back());
    history_.pop_back();
    strokes_ = std::move(last.strokes);
    stickers_ = std::move(last.stickers);
    ++strokesRevision_;
    emit changed();
}

void CanvasEditorScreenState::onPanStart(QPointF p)
{
    if (tool_ == CanvasTool::sticker) {
        return;
    }
    pushUndo();
    if (tool_ == CanvasTool::eraser) {
        current_ = CanvasStroke({p}, kCanvasTransparent, penWidth_ * kEraserFactor, true);
    } else {
        current_ = CanvasStroke({p}, penColor_, penWidth_, false);
    }
    emit changed();
}

void CanvasEditorScreenState::onPanUpdate(QPointF p)
{
    if (!current_) {
        return;
    }
    const QPointF last = current_->points().back();
    current_ = current_->withPoint(p);
    emit strokeMoved(segmentRect(last, p, current_->width()));
}

void CanvasEditorScreenState::onPanEnd()
{
    if (!current_) {
        return;
    }
    const bool kept = current_->points().size() > 1;
    if (kept) {
        strokes_.push_back(std::move(*current_));
        ++strokesRevision_;
    }
    current_.reset();
    if (kept) {
        emit strokeCommitted();
    }
    emit changed();
}

void CanvasEditorScreenState::onCanvasTap(QPointF p)
{
    if (tool_ != CanvasTool::sticker || !pending_) {
        return;
    }
    pushUndo();
    stickers_.emplace_back(p.x(), p.y(), *pending_, kStickerSize, 0.0);
    pending_.reset();
    tool_ = CanvasTool::select;
    emit changed();
}

void CanvasEditorScreenState::setPendingSticker(const QString& text)
{
    pending_ = text;
    tool_ = CanvasTool::sticker;
    emit changed();
}

void CanvasEditorScreenState::selectSticker(int index)
{
    selected_ = index;
    emit changed();
}

void CanvasEditorScreenState::moveSticker(int index, QPointF delta)
{
    if (index < 0 || index >= int(stickers_.size())) {
        return;
    }
    CanvasSticker& s = stickers_[std::size_t(index)];
    s = s.movedTo(s.center() + delta);
    emit stickerChanged(index);
}

void CanvasEditorScreenState::resizeSticker(int index, double size)
{
    if (index < 0 || index >= int(stickers_.size())) {
        return;
    }
    CanvasSticker& s = stickers_[std::size_t(index)];
    s = s.withSize(size);
    emit stickerChanged(index);
}

void CanvasEditorScreenState::deleteSticker(int index)
{
    if (index < 0 || index >= int(stickers_.size())) {
        return;
    }
    pushUndo();
    stickers_.erase(stickers_.begin() + index);
    emit changed();
}

QString CanvasEditorScreenState::savedForm() const
{
    return title_ + QChar(u'\n') + encodeCanvasContent(content());
}

double CanvasEditorScreenState::contentRight() const
{
    double right = 0;
    for (const CanvasStroke& stroke : strokes_) {
        for (const QPointF& p : stroke.points()) {
            right = std::max(right, p.x() + stroke.width() / 2);
        }
    }
    for (const CanvasSticker& sticker : stickers_) {
        right = std::max(right, sticker.x() + sticker.size() / 2);
    }
    return right;
}

bool CanvasEditorScreenState::hasUnsavedChanges() const { return loaded_ && savedForm() != saved_; }

void CanvasEditorScreenState::setLoaded()
{
    loaded_ = true;
    saved_ = savedForm();
    emit loadedChanged();
    emit changed();
}

QString CanvasEditorScreenState::saveId()
{
    if (!saveId_) {
        saveId_ = pageId_ ? *pageId_ : platform::uuidV4();
    }
    return *saveId_;
}

QCoro::Task<void> CanvasEditorScreenState::loadPage()
{
    QPointer<CanvasEditorScreenState> self(this);
    if (!pageId_) {
        if (pageType_ == kVision) {
            title_ = QStringLiteral("Mi Vision Board");
        }
        setLoaded();
        co_return;
    }
    std::optional<CanvasPage> row;
    try {
        AppDatabase* db = container_.read(databaseProvider);
        const QString userId = container_.read(currentUserIdProvider);
        const CanvasPagesTable& t = db->canvasPages();
        auto q = db->select(t);
        q.where(t.id().equals(*pageId_));
        row = co_await q.getSingleOrNull();
        if (row && (row->userId() != userId || row->pageType() == kOnboarding)) {
            // Not a drawing of this user: a blank new page under its own id.
            row.reset();
            if (self) {
                saveId_ = platform::uuidV4();
                if (pageType_ == kVision) {
                    title_ = QStringLiteral("Mi Vision Board");
                }
            }
        }
    } catch (const std::exception&) {
        row.reset();  // an unreadable page opens blank
    }
    if (!self) {
        co_return;
    }
    if (row && row->content()) {
        const CanvasReadResult read = readCanvasContent(*row->content());
        if (read.isObject) {
            title_ = row->title();
            strokes_ = read.content.strokes;
            stickers_ = read.content.stickers;
            ++strokesRevision_;
            sheetColor_ = read.content.backgroundColor;
        }
    }
    setLoaded();
}

QCoro::Task<bool> CanvasEditorScreenState::save()
{
    if (saving_ || pageType_ == kOnboarding) {
        co_return false;
    }
    QPointer<CanvasEditorScreenState> self(this);
    saving_ = true;
    try {
        AppDatabase* db = container_.read(databaseProvider);
        const QString userId = container_.read(currentUserIdProvider);
        QString id = saveId();
        // The row may have been taken since the page opened: never write over a row that is
        // not this user's drawing.
        const CanvasPagesTable& t = db->canvasPages();
        auto q = db->select(t);
        q.where(t.id().equals(id));
        const std::optional<CanvasPage> existing = co_await q.getSingleOrNull();
        if (existing && (existing->userId() != userId || existing->pageType() == kOnboarding)) {
            id = platform::uuidV4();
            if (self) {
                saveId_ = id;
            }
        }
        if (!self) {
            co_return false;
        }
        CanvasPagesCompanion c;
        c.id = id;
        c.userId = userId;
        c.updatedAt = platform::Clock::now();
        c.syncStatus = QStringLiteral("pending");
        c.title = title_;
        const QString written = savedForm();
        c.content = std::optional<QString>(encodeCanvasContent(content()));
        c.pageType = pageType_;
        // sort_order stays absent: 0 for a new row, untouched for a stored one.
        co_await db->upsert(db->canvasPages(), c);
        if (self) {
            self->saved_ = written;
        }
    } catch (...) {
        if (self) {
            saving_ = false;
        }
        throw;
    }
    if (!self) {
        co_return true;
    }
    saving_ = false;
    if (QWidget* view = view_) {
        platform::ui::SnackBar::show(view, QStringLiteral("Página guardada"), std::chrono::seconds(4));
        QPointer<QWidget> target(view);
        QTimer::singleShot(0, view, [target] {
            if (target) {
                popOrGo(target, QStringLiteral("/notas"));
            }
        });
    }
    co_return true;
}

QString CanvasEditorScreenState::exportFileName(const QString& title, const QDateTime& when)
{
    QString base;
    for (const QChar c : title) {
        if (c.isLetterOrNumber()) {
            base += c;
        } else if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
            if (!base.isEmpty() && !base.endsWith(QLatin1Char('_'))) {
                base += QLatin1Char('_');
            }
        }
        if (base.size() >= 48) {
            break;
        }
    }
    while (base.endsWith(QLatin1Char('_'))) {
        base.chop(1);
    }
    if (base.isEmpty()) {
        base = QStringLiteral("pagina");
    }
    return base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".png");
}

namespace {

// Writes the image as a PNG named `name` in the folder (made when missing), under a name of its
// own when one is taken ("name-2.png", ...); gives the path written, empty when it failed. Runs
// on a thread of the pool: encoding a page's worth of pixels takes a while.
QString writePng(const QImage& image, const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder)) {
        return {};
    }
    QString path = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n) {
        path = QDir(folder).filePath(name.chopped(4) + QStringLiteral("-%1.png").arg(n));
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit()) {
        return path;
    }
    return {};
}

}  // namespace

QCoro::Task<std::optional<CanvasExport>> CanvasEditorScreenState::exportImage()
{
    QWidget* area = pageArea_;
    if (!area || !area->isVisible() || area->width() <= 0 || area->height() <= 0 || exporting_) {
        co_return std::nullopt;
    }
    CanvasExport out;
    out.image = QImage(area->size(), QImage::Format_RGBA8888);
    out.image.setDevicePixelRatio(1);
    out.image.fill(Qt::transparent);
    area->render(&out.image, QPoint(), QRegion(), QWidget::DrawChildren);
    out.byteCount = qsizetype(out.image.width()) * out.image.height() * 4;
    if (out.byteCount <= 0) {
        co_return std::nullopt;
    }

    // The page is rendered here; the encoding and the writing leave the UI thread. One export
    // runs at a time, so that two never pick the same free name.
    exporting_ = true;
    QPointer<CanvasEditorScreenState> self(this);
    const QString folder = QDir(platform::Folders::pictures()).filePath(QStringLiteral("Plenora"));
    const QString name = exportFileName(title_, platform::Clock::now());
    out.filePath = co_await QtConcurrent::run(writePng, out.image, folder, name);
    if (!self) {
        co_return out;
    }
    exporting_ = false;
    if (QWidget* view = view_) {
        if (out.filePath.isEmpty()) {
            platform::ui::SnackBar::show(view, QStringLiteral("No se pudo guardar la imagen en la carpeta Imágenes."));
        } else {
            platform::ui::SnackBar::show(view, QStringLiteral("Imagen exportada (%1 KB)").arg(out.byteCount / 1024));
        }
    }
    co_return out;
}

QCoro::Task<void> CanvasEditorScreenState::pickSticker()
{
    QWidget* view = view_;
    if (!view) {
        co_return;
    }
    QPointer<CanvasEditorScreenState> self(this);
    const std::optional<QString> chosen = co_await showStickerPicker(view);
    if (!self || !chosen) {
        co_return;
    }
    setPendingSticker(*chosen);
    if (QWidget* v = view_) {
        platform::ui::SnackBar::show(v, QStringLiteral("Toca el canvas para colocar el sticker"));
    }
}

}  // namespace plenora
