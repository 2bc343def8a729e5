/*
 * Provides the two editors set into sheet cells: a borderless line edit that reports every user
 * edit and can mark itself unsaved, and a centred check box that reports clicks and can be set
 * without reporting. Handlers are tied to textEdited and clicked, which fire for the user, so
 * values set from a new list are not written back. The text field restyles itself on palette and
 * parent changes, guarded against the re-entry its own setFont and setPalette cause. The two free
 * functions only construct each editor.
 */
#include "features/budget/excel_editors.h"

#include "core/theme/app_typography.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace plenora {

ExcelTextField::ExcelTextField(std::function<void(const QString&)> onChanged, const QString& initialText,
                               ExcelAlign align, bool money, QWidget* parent)
    : QLineEdit(parent), onChanged_(std::move(onChanged)), money_(money)
{
    setProperty("excelField", true);
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setAlignment(Qt::AlignVCenter | (align == ExcelAlign::right ? Qt::AlignRight : Qt::AlignLeft));
    // Only a hint to input methods; no validator is set, so any text still reaches the handler.
    setInputMethodHints(money ? (Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText) : Qt::ImhNone);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(initialText);
    // setText leaves the cursor at the end; moving it to 0 scrolls a long value back to its start.
    setCursorPosition(0);
    restyle();
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (onChanged_) {
            onChanged_(text);
        }
    });
}

void ExcelTextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Restyling also on reparenting means the editor is styled again once it is placed in a cell.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        restyle();
    }
}

void ExcelTextField::setUnsaved(bool unsaved)
{
    // An unchanged state returns early, so no tooltip is rewritten and no repaint is queued.
    if (unsaved_ == unsaved) {
        return;
    }
    unsaved_ = unsaved;
    const QString note = unsaved ? QStringLiteral("No guardado") : QString();
    // An empty note clears both the tooltip and the accessible description.
    setToolTip(note);
    setAccessibleDescription(note);
    update();
}

void ExcelTextField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!unsaved_) {
        return;
    }
    // A line under the text in the error colour (darker on the light theme, to stand out).
    QPainter p(this);
    const Brightness b = platform::ui::brightnessOf(this);
    // QColor::darker(135) divides the lightness by 1.35.
    const QColor line = b == Brightness::dark ? AppColors::error : AppColors::error.darker(135);
    // A 2-pixel band along the bottom edge, drawn over the line edit's own painting.
    p.fillRect(QRect(0, height() - 2, width(), 2), line);
}

void ExcelTextField::restyle()
{
    // Inside a sheet table the table's style sheet sets the font and colours of every editor at
    // once; this keeps an editor that stands alone readable too.
    if (restyling_) {
        return;
    }
    // setFont and setPalette send FontChange and PaletteChange back through changeEvent; the flag
    // stops that second call from restyling again.
    restyling_ = true;
    const Brightness b = platform::ui::brightnessOf(this);
    const platform::ui::TextStyle s = AppTypography::bodyLarge(b).withSize(kFontSize);
    // Setting only on a difference means a restyle that changes nothing sends no events.
    if (font() != s.font()) {
        setFont(s.font());
    }
    QPalette p = palette();
    if (p.color(QPalette::Text) != s.color || p.color(QPalette::Base) != AppColors::transparent) {
        p.setColor(QPalette::Text, s.color);
        p.setColor(QPalette::Base, AppColors::transparent);
        setPalette(p);
    }
    restyling_ = false;
}

ExcelCheckbox::ExcelCheckbox(std::function<void(bool)> onChanged, bool value, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    box_ = new QCheckBox(this);
    box_->setChecked(value);
    layout->addWidget(box_, 0, Qt::AlignCenter);
    // The handler lives only in this lambda; clicked is emitted for user toggles, not for
    // setChecked.
    connect(box_, &QCheckBox::clicked, this, [onChanged = std::move(onChanged)](bool checked) {
        if (onChanged) {
            onChanged(checked);
        }
    });
}

bool ExcelCheckbox::value() const { return box_->isChecked(); }

void ExcelCheckbox::setValue(bool value)
{
    if (box_->isChecked() != value) {
        // The blocker also keeps toggled and stateChanged quiet while the value is set.
        const QSignalBlocker block(box_);
        box_->setChecked(value);
    }
}

// Made without a parent; adding it to a cell's layout reparents it to that cell.
ExcelTextField* excelTextField(std::function<void(const QString&)> onChanged, const QString& initialText,
                               ExcelAlign align, bool money)
{
    return new ExcelTextField(std::move(onChanged), initialText, align, money);
}

ExcelCheckbox* excelCheckbox(std::function<void(bool)> onChanged, bool value)
{
    return new ExcelCheckbox(std::move(onChanged), value);
}

}  // namespace plenora
