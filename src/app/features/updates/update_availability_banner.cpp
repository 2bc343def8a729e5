/*
 * Draws the update banner and two small widgets it uses. ElidedText wraps text to a fixed number
 * of lines and ends the last one with "…" when more text follows. RunningProgressBar shows a
 * looping bar with no set amount. UpdateAvailabilityBanner follows updateProvider and builds its
 * children the first time an update is offered. It then shows the version, notes, progress and
 * error of each state, sends Después and Actualizar to the notifier's dismiss and install, and
 * restyles its texts when the palette changes.
 */
#include "features/updates/update_availability_banner.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "features/updates/update_notifier.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace plenora {

// --- ElidedText ------------------------------------------------------------------------------

ElidedText::ElidedText(int maxLines, QWidget* parent) : QWidget(parent), maxLines_(std::max(1, maxLines))
{
    // Height-for-width lets layouts ask heightForWidth how tall the wrapped text is at the width
    // they give it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedText::setText(const QString& text)
{
    // The same text skips the geometry update and repaint.
    if (text == text_) {
        return;
    }
    text_ = text;
    updateGeometry();
    update();
}

QStringList ElidedText::linesFor(int width) const
{
    QStringList out;
    // Empty text or a width of zero or less gives no lines, so the widget is zero tall.
    if (text_.isEmpty() || width <= 0) {
        return out;
    }
    QString text = text_;
    // QTextLayout breaks lines at QChar::LineSeparator, so the text's newlines become forced
    // breaks.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetrics metrics(font());
    QTextLayout layout(text, font());
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // This is the last allowed line; with maxLines_ 1 that is the very first line. With 2, one
        // line is laid out normally and the second takes the rest of its paragraph.
        if (out.size() == maxLines_ - 1) {
            // The last line shown: the rest of its own paragraph, cut to the width; when more
            // follows (a wrapped tail or further lines of the text), it ends in "…".
            const QString rest = text.mid(line.textStart());
            const qsizetype lineBreak = rest.indexOf(QChar::LineSeparator);
            const QString paragraph = (lineBreak < 0 ? rest : rest.left(lineBreak)).trimmed();
            // More text counts only if something other than whitespace follows the break. A
            // paragraph that is too long for the width is already cut with "…" by elidedText.
            const bool more = lineBreak >= 0 && !rest.mid(lineBreak + 1).trimmed().isEmpty();
            QString shown = metrics.elidedText(paragraph, Qt::ElideRight, width);
            // The paragraph fits whole, yet later paragraphs are hidden: "…" is added and eliding
            // runs again, which may shorten the paragraph's end to make room.
            if (more && shown == paragraph) {
                shown = metrics.elidedText(paragraph + QChar(0x2026), Qt::ElideRight, width);
            }
            out.append(shown);
            break;
        }
        // A line's text range can include the separator that ended it, so the separator is removed
        // before the line is kept.
        QString part = text.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        out.append(part.trimmed());
    }
    layout.endLayout();
    return out;
}

int ElidedText::heightForWidth(int w) const
{
    // For example, two lines at a line spacing of 17 give 34.
    return static_cast<int>(linesFor(w).size()) * QFontMetrics(font()).lineSpacing();
}

QSize ElidedText::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The hinted width is the text's full advance, capped at 480. A 600-pixel text hints 480 wide,
    // with its height wrapped at 480.
    const int w = std::min(metrics.horizontalAdvance(text_), 480);
    // The width is kept at least 1, because linesFor returns no lines for a width of 0.
    return {w, heightForWidth(std::max(w, 1))};
}

// The widget can shrink to any width, but it keeps at least one line's height.
QSize ElidedText::minimumSizeHint() const { return {0, QFontMetrics(font()).lineSpacing()}; }

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    // Text is drawn at its baseline, so the first line starts one ascent down.
    int y = metrics.ascent();
    for (const QString& line : linesFor(width())) {
        p.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

// --- RunningProgressBar ----------------------------------------------------------------------

RunningProgressBar::RunningProgressBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    run_.setStartValue(0.0);
    run_.setEndValue(1.0);
    run_.setDuration(1400);
    // A loop count of -1 repeats the 1.4-second sweep without end.
    run_.setLoopCount(-1);
    connect(&run_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void RunningProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The animation runs only while the bar is shown, and hideEvent stops it.
    run_.start();
}

void RunningProgressBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    run_.stop();
}

void RunningProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::withAlpha(AppColors::ink, 0.15));
    const double t = run_.currentValue().toDouble();
    const double segment = width() * 0.4;
    // The segment is 40% of the width and slides from fully off the left edge to fully off the
    // right. At width 200 the segment is 80 wide: t=0 puts it at x=-80, t=0.5 at x=60, and t=1 at
    // x=200.
    const double x = -segment + t * (width() + segment);
    p.fillRect(QRectF(x, 0, segment, height()), AppColors::withAlpha(AppColors::ink, 0.7));
}

// --- UpdateAvailabilityBanner ----------------------------------------------------------------

UpdateAvailabilityBanner::UpdateAvailabilityBanner(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("UpdateAvailabilityBanner"));
    // Maximum vertical policy keeps the strip no taller than its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Hidden until an update is offered; its contents are made then, not at start-up.
    setVisible(false);
    // Each state of updateProvider goes to present.
    container_.listen(updateProvider, this, [this](const UpdateCheckResult& s) { present(s); }, true);
}

void UpdateAvailabilityBanner::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(0);
    // The children are made without a parent; adding them to the layouts places them in this
    // widget.
    icon_ = new QLabel();
    icon_->setFixedSize(22, 22);
    icon_->setPixmap(platform::ui::IconLoader::pixmap(QStringLiteral("system_update_alt"), AppColors::ink, 22,
                                                      devicePixelRatioF()));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addSpacing(8);

    auto* texts = new QWidget();
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new QLabel();
    title_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);
    // The release notes are shown in at most two lines.
    notes_ = new ElidedText(2);
    column->addWidget(notes_);
    // The gap above the progress bar is shown and hidden together with the bar.
    progressGap_ = new QWidget();
    progressGap_->setFixedHeight(6);
    column->addWidget(progressGap_);
    progress_ = new RunningProgressBar();
    column->addWidget(progress_);
    error_ = new QLabel();
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    column->addWidget(error_);
    row->addWidget(texts, 1, Qt::AlignVCenter);
    row->addSpacing(8);

    later_ = new QPushButton(QStringLiteral("Después"));
    later_->setObjectName(QStringLiteral("updateLaterButton"));
    later_->setCursor(Qt::PointingHandCursor);
    row->addWidget(later_, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    install_ = new QPushButton(QStringLiteral("Actualizar"));
    install_->setObjectName(QStringLiteral("updateInstallButton"));
    install_->setCursor(Qt::PointingHandCursor);
    row->addWidget(install_, 0, Qt::AlignVCenter);

    // The strip is lavender in both themes, so its texts and buttons stay in ink.
    setStyleSheet(QStringLiteral(
        "QPushButton#updateLaterButton { background: transparent; color: #2D2A32; border: none; border-radius: 16px;"
        " padding: 6px 12px; min-height: 20px; font-family: \"%1\"; font-size: 14px; font-weight: 600; }"
        "QPushButton#updateLaterButton:hover { background: rgba(45, 42, 50, 20); }"
        "QPushButton#updateLaterButton:disabled { color: rgba(45, 42, 50, 97); }"
        "QPushButton#updateInstallButton { background: #2D2A32; color: #FAF7F2; border: none; border-radius: 16px;"
        " padding: 6px 20px; min-height: 20px; font-family: \"%1\"; font-size: 14px; font-weight: 600; }"
        "QPushButton#updateInstallButton:hover { background: #413D48; }"
        "QPushButton#updateInstallButton:disabled { background: rgba(45, 42, 50, 31); color: rgba(45, 42, 50, 97); }")
                      .arg(AppTypography::plusJakartaSans));

    connect(later_, &QPushButton::clicked, this, [this] { container_.notifier(updateProvider).dismiss(); });
    connect(install_, &QPushButton::clicked, this, [this] {
        // The outcome reaches the strip through the state's error.
        container_.notifier(updateProvider).install();
    });

    // Styling is applied here because changeEvent restyles only once title_ exists.
    restyle();
}

void UpdateAvailabilityBanner::present(const UpdateCheckResult& state)
{
    // The contents are built on the first visible state, and a non-null title_ marks them as
    // built. A hidden state returns before touching children that may not exist yet.
    const bool visible = state.updateAvailable && state.manifest.has_value();
    if (visible && !title_) {
        build();
    }
    setVisible(visible);
    if (!visible) {
        return;
    }
    const UpdateManifest& m = *state.manifest;
    title_->setText(QStringLiteral("Actualización ") + m.version);
    const bool hasNotes = m.releaseNotes && !m.releaseNotes->isEmpty();
    // Missing or empty notes clear the text and hide it.
    notes_->setText(hasNotes ? *m.releaseNotes : QString());
    notes_->setVisible(hasNotes);
    const bool busy = state.busy();
    progressGap_->setVisible(busy);
    progress_->setVisible(busy);
    error_->setText(state.error.value_or(QString()));
    error_->setVisible(state.error.has_value());
    // While the update is busy, both buttons are disabled and install names the step in progress.
    later_->setEnabled(!busy);
    install_->setEnabled(!busy);
    install_->setText(state.installing ? QStringLiteral("Instalando…") : QStringLiteral("Actualizar"));
}

QColor UpdateAvailabilityBanner::stripColor(Brightness b)
{
    // This is the colour seen on screen: lavender at 92% laid over the theme's background. It is
    // the base against which contrast is measured.
    return AppColors::composed(AppColors::withAlpha(AppColors::lavender, 0.92),
                               isDark(b) ? AppColors::nightBackground : AppColors::cream);
}

QColor UpdateAvailabilityBanner::errorTextColor(Brightness b)
{
    // The theme's error red, deepened until it reads on the lavender strip (at least 4.5 : 1).
    return AppColors::readableOn(AppColors::error, stripColor(b), 4.5);
}

void UpdateAvailabilityBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The same translucent lavender that stripColor models.
    p.fillRect(rect(), AppColors::withAlpha(AppColors::lavender, 0.92));
}

void UpdateAvailabilityBanner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // restyling_ keeps a PaletteChange raised while restyle runs from starting restyle again.
    // title_ is null until the contents are built.
    if (event->type() == QEvent::PaletteChange && !restyling_ && title_) {
        restyle();
    }
}

void UpdateAvailabilityBanner::restyle()
{
    restyling_ = true;
    // The theme brightness is read from this widget, so night and day texts follow its own
    // palette.
    const Brightness b = platform::ui::brightnessOf(this);
    AppTypography::bodyMedium(b).withWeight(700).withColor(AppColors::ink).applyTo(title_);
    AppTypography::bodyMedium(b).withSize(12).withColor(AppColors::ink).applyTo(notes_);
    AppTypography::bodySmall(b).withSize(11).withColor(errorTextColor(b)).applyTo(error_);
    restyling_ = false;
}

}  // namespace plenora
