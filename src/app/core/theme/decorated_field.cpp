/*
 * Wraps an editor widget in a field whose box, fill and border come from the input decoration for
 * its brightness. The editor is made frameless and transparent so only the field's painting shows
 * behind it. The field watches the editor for focus and enable changes and repaints, so
 * activeBorder can pick the focused or disabled border. A palette change, which is how a theme
 * switch arrives, restyles the editor's font and colours.
 */
#include "core/theme/decorated_field.h"

#include "core/theme/app_typography.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace plenora {

DecoratedField::DecoratedField(QWidget* editor, const QString& hint, QWidget* parent)
    : QWidget(parent), editor_(editor), hint_(hint)
{
    auto* layout = new QVBoxLayout(this);
    // The decoration's padding becomes the layout margins, truncated to whole pixels (12.5 becomes
    // 12).
    const QMarginsF pad = decoration().contentPadding;
    layout->setContentsMargins(static_cast<int>(pad.left()), static_cast<int>(pad.top()),
                               static_cast<int>(pad.right()), static_cast<int>(pad.bottom()));
    if (editor_) {
        layout->addWidget(editor_);
        // The filter is what makes a focus or enable change of the editor repaint the border.
        editor_->installEventFilter(this);
        // Only the editor itself: a rule without a selector would reach its context menu too and
        // make that transparent (a black box on a desktop without compositing).
        editor_->setProperty("decoratedEditor", true);
        // The rule selects the property just set, so only the editor matches it.
        editor_->setStyleSheet(QStringLiteral(
            "[decoratedEditor=\"true\"] { background: transparent; border: none; padding: 0px; margin: 0px; }"));
        if (auto* e = qobject_cast<QLineEdit*>(editor_)) {
            e->setFrame(false);
            e->setPlaceholderText(hint_);
        } else if (auto* e = qobject_cast<QPlainTextEdit*>(editor_)) {
            e->setFrameShape(QFrame::NoFrame);
            e->setPlaceholderText(hint_);
            e->viewport()->setAutoFillBackground(false);
        } else if (auto* e = qobject_cast<QTextEdit*>(editor_)) {
            e->setFrameShape(QFrame::NoFrame);
            e->setPlaceholderText(hint_);
            e->viewport()->setAutoFillBackground(false);
        }
    }
    // Applied once here; after that only a palette change restyles the editor.
    restyleEditor();
}

DecoratedField* DecoratedField::dense(QWidget* editor, const QString& hint, QWidget* parent)
{
    auto* field = new DecoratedField(editor, hint, parent);
    // dense replaces the margins the constructor took from the decoration padding with 12 by 8.
    field->layout()->setContentsMargins(12, 8, 12, 8);
    return field;
}

InputDecoration DecoratedField::decoration() const
{
    return AppDecorations::inputDecoration(platform::ui::brightnessOf(this), hint_);
}

InputBorder DecoratedField::activeBorder() const
{
    const InputDecoration d = decoration();
    // The disabled state wins over focus: a disabled field shows the base border even if its
    // editor has the focus.
    if (!isEnabled()) {
        return d.border;
    }
    if (editor_ && editor_->hasFocus()) {
        return d.focusedBorder;
    }
    return d.enabledBorder;
}

void DecoratedField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const InputDecoration d = decoration();
    const InputBorder border = activeBorder();
    platform::ui::BoxDecoration box;
    if (d.filled) {
        box.color = d.fillColor;
    }
    box.borderColor = border.color;
    // A border with no colour is drawn with width 0.
    box.borderWidth = border.color ? border.width : 0;
    // A border with no radius of its own borrows the base border's, so every state keeps the same
    // corners.
    box.borderRadius = border.radius > 0 ? border.radius : d.border.radius;
    platform::ui::paintBoxFillAndBorder(p, QRectF(rect()), box);
}

bool DecoratedField::eventFilter(QObject* watched, QEvent* event)
{
    // Only the editor's focus and enable changes trigger a repaint; anything else passes straight
    // through.
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                               event->type() == QEvent::EnabledChange)) {
        update();
    }
    // The event is never consumed; the editor still handles it.
    return QWidget::eventFilter(watched, event);
}

void DecoratedField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change follows a brightness change, so the editor's font and colours are rebuilt
    // for the new brightness before repainting.
    if (event->type() == QEvent::PaletteChange) {
        restyleEditor();
        update();
    }
}

void DecoratedField::restyleEditor()
{
    if (!editor_) {
        return;
    }
    const Brightness b = platform::ui::brightnessOf(this);
    // Editor text uses body large: DM Sans 400 at 16 px, in the text colour of the brightness.
    const TextStyle s = AppTypography::bodyLarge(b);
    editor_->setFont(s.font());
    QPalette p = editor_->palette();
    // The palette is set only when the text or placeholder colour differs, since setting it sends
    // the editor a palette change of its own.
    if (p.color(QPalette::Text) != s.color || p.color(QPalette::PlaceholderText) != AppTypography::mutedText(b)) {
        p.setColor(QPalette::Text, s.color);
        p.setColor(QPalette::WindowText, s.color);
        p.setColor(QPalette::PlaceholderText, AppTypography::mutedText(b));
        editor_->setPalette(p);
    }
}

}  // namespace plenora
