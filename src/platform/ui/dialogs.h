#pragma once

#include "platform/ui/modal_overlay.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace plenora::platform::ui {

// One button of a dialog: its label and the value the dialog ends with when it is pressed.
struct DialogAction {
    QString label;
    QVariant value;
};

// A modal dialog: an optional title, a content view and a row of action buttons in the given
// order at its bottom right. Pressing an action ends the dialog with that action's value (or
// what `answer` makes of it, read while the content still stands); a press outside the dialog
// or Escape dismisses it (no result).
class Dialog : public ModalOverlay {
    Q_OBJECT
public:
    using Answer = std::function<QVariant(const QVariant& actionValue)>;

    Dialog(QWidget* context, const QString& title, QWidget* content, const QList<DialogAction>& actions,
           Answer answer = {});

    static QCoro::Task<ModalResult> show(QWidget* context, QString title, QWidget* content,
                                         QList<DialogAction> actions);

    QWidget* panel() const { return panel_; }
    QList<QPushButton*> actionButtons() const { return buttons_; }

    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 560;

protected:
    QRect panelArea() const override;
    void layoutPanel() override;

private:
    QWidget* panel_;
    QList<QPushButton*> buttons_;
    Answer answer_;
};

// A one-line text field of a form dialog: a label above it (none when empty), a hint inside it
// while it is empty, its starting text, and whether it takes numbers.
struct TextFieldSpec {
    QString label;
    QString hint;
    QString text;
    bool numeric = false;
};

// What a form dialog ended with: the pressed action's value and the fields' texts, unchanged.
struct FormAnswer {
    QVariant action;
    QStringList texts;
};

// A dialog of text fields (the first takes the focus at once) and actions.
QCoro::Task<std::optional<FormAnswer>> promptFields(QWidget* context, QString title, QList<TextFieldSpec> fields,
                                                    QList<DialogAction> actions);
// A dialog of one text field.
QCoro::Task<std::optional<FormAnswer>> promptText(QWidget* context, QString title, TextFieldSpec field,
                                                  QList<DialogAction> actions);
// A question with a cancel and a confirm button: true when confirmed, false when cancelled,
// none when dismissed.
QCoro::Task<std::optional<bool>> confirm(QWidget* context, QString title, QString message,
                                         QString confirmLabel = QStringLiteral("Aceptar"),
                                         QString cancelLabel = QStringLiteral("Cancelar"));

// The content of a form dialog: labelled fields in a column (used by promptFields; exposed so
// that dialogs with further controls can start from it).
QWidget* makeFormContent(const QList<TextFieldSpec>& fields, QList<QLineEdit*>* edits);

}  // namespace plenora::platform::ui
