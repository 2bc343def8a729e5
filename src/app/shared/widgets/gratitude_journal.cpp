/*
 * Builds a glass card with a heart-titled header and three dense text fields, each kept in step
 * with one of three text controllers owned elsewhere. User typing flows field to controller to
 * onChanged_; a controller's textChanged flows back into its field through setText, which emits no
 * textEdited, so text loaded by the owner calls nothing. controllers_ holds QPointers, so a
 * controller deleted elsewhere reads as null and its field keeps working unbound.
 */
#include "shared/widgets/gratitude_journal.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/glass_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace plenora {

namespace {

// The heart in front of the title; it follows the theme like the labels do.
class HeartIcon : public QLabel {
public:
    explicit HeartIcon(QWidget* parent) : QLabel(parent)
    {
        setFixedSize(20, 20);
        // The pixmap is rendered once, at the device pixel ratio the label has when constructed.
        setPixmap(platform::ui::IconLoader::pixmap(QStringLiteral("favorite"), AppColors::blush, 20, devicePixelRatioF()));
    }
};

}  // namespace

GratitudeJournal::GratitudeJournal(std::array<TextController*, 3> controllers, std::function<void()> onChanged,
                                   QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged))
{
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    header->addWidget(new HeartIcon(body));
    header->addWidget(new ThemedLabel(QStringLiteral("Hoy agradezco por…"), &AppTypography::titleMedium, body), 1);
    col->addLayout(header);
    // A null controller leaves its field empty and unbound; typing in it still calls onChanged_.
    for (std::size_t i = 0; i < 3; ++i) {
        TextController* c = controllers[i];
        controllers_[i] = c;
        auto* edit = new QLineEdit();
        edit->setObjectName(QStringLiteral("gratitude_%1").arg(i + 1));
        edit->setText(c ? c->text() : QString());
        edit->setAccessibleName(QStringLiteral("Agradecimiento %1").arg(i + 1));
        fields_[i] = edit;
        // textEdited comes only from the user's typing, never from setText.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (controllers_[i]) {
                controllers_[i]->setText(text);
            }
            if (onChanged_) {
                onChanged_();
            }
        });
        if (c) {
            // The check skips setText when the field already shows the text, as after the field's
            // own typing, so the cursor is not moved; with edit as context the connection ends
            // when the field is deleted.
            connect(c, &TextController::textChanged, edit, [edit](const QString& text) {
                if (edit->text() != text) {
                    edit->setText(text);
                }
            });
        }
        // The hint reads "1. …", "2. …" and "3. …".
        auto* field = DecoratedField::dense(edit, QStringLiteral("%1. …").arg(i + 1), body);
        col->addWidget(field);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Default options: padding 16, shadow on, and no handlers, so the card lets presses through.
    outer->addWidget(new GlassCard(body, {}, this));
    outer->addStretch(1);  // room left over by a taller slot stays below the card
}

}  // namespace plenora
