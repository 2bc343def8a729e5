/*
 * Builds a search field from a QLineEdit with a leading search icon and a trailing clear action,
 * wrapped in the theme's DecoratedField. On every edit the clear action's visibility follows the
 * trimmed text, and the text is re-emitted unchanged.
 */
#include "features/canvas/canvas_search_field.h"

#include "core/theme/app_colors.h"
#include "core/theme/decorated_field.h"
#include "platform/ui/icon_loader.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

namespace plenora {

CanvasSearchField::CanvasSearchField(const QString& hint, QWidget* parent) : QWidget(parent), edit_(new QLineEdit)
{
    edit_->setObjectName(QStringLiteral("canvasSearchEdit"));
    edit_->addAction(platform::ui::IconLoader::icon(QStringLiteral("search"), AppColors::inkMuted, 20),
                     QLineEdit::LeadingPosition);
    clear_ = edit_->addAction(platform::ui::IconLoader::icon(QStringLiteral("close"), AppColors::inkMuted, 20),
                              QLineEdit::TrailingPosition);
    clear_->setToolTip(QStringLiteral("Borrar"));
    // Hidden at first because the field starts empty; the textChanged handler shows it.
    clear_->setVisible(false);
    connect(clear_, &QAction::triggered, edit_, &QLineEdit::clear);
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Whitespace-only text hides the button, yet the untrimmed text is still forwarded.
        clear_->setVisible(!text.trimmed().isEmpty());
        emit textChanged(text);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DecoratedField(edit_, hint));
}

bool CanvasSearchField::clearShown() const { return clear_->isVisible(); }

}  // namespace plenora
