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

class SingleFlight;

// One button of a dialog: its label and the value the dialog ends with when it is pressed.
struct DialogAction {
    QString label;
    QVariant value;
};

// A modal dialog: an optional title, a content view and a row of action buttons in the given
// order at its bottom right. Pressing an action ends the dialog with that action's value (or
// what `answer` makes of it, read while the content still stands); a press outside the dialog
// or Escape dismisses it (no result).
//
// A dialog that stores what it was given has a `submit`: a press runs it with the answer while
// the dialog stays open, one at a time (SingleFlight: the actions are disabled and the dialog
// cannot be dismissed meanwhile), and the dialog ends with the answer once it has completed. When
// it fails the dialog stays as it was, with what was typed, and the failure is reported.
class Dialog : public ModalOverlay {
    Q_OBJECT
public:
    using Answer = std::function<QVariant(const QVariant& actionValue)>;
    // Runs for every action pressed (a cancel too: it stores nothing and completes at once).
    using Submit = std::function<QCoro::Task<void>(QVariant answer)>;

    Dialog(QWidget* context, const QString& title, QWidget* content, const QList<DialogAction>& actions,
           Answer answer = {}, Submit submit = {});

    static QCoro::Task<ModalResult> show(QWidget* context, QString title, QWidget* content,
                                         QList<DialogAction> actions);

    QWidget* panel() const { return panel_; }
    QList<QPushButton*> actionButtons() const { return buttons_; }
    // Whether a submit is under way.
    bool isSubmitting() const;

    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 560;

protected:
    QRect panelArea() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void layoutPanel() override;

private:
    void press(const QVariant& value);

    QWidget* panel_;
    QList<QPushButton*> buttons_;
    Answer answer_;
    Submit submit_;
    SingleFlight* flight_;
    QVariant pending_;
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

// What a form dialog stores: run with the answer of the pressed action while the dialog stays
// open (see Dialog).
using FormSubmit = std::function<QCoro::Task<void>(FormAnswer answer)>;

// A dialog of text fields (the first takes the focus at once) and actions. With a submit, the
// dialog closes only once the submit has completed.
QCoro::Task<std::optional<FormAnswer>> promptFields(QWidget* context, QString title, QList<TextFieldSpec> fields,
                                                    QList<DialogAction> actions, FormSubmit submit = {});
// A dialog of one text field.
QCoro::Task<std::optional<FormAnswer>> promptText(QWidget* context, QString title, TextFieldSpec field,
                                                  QList<DialogAction> actions, FormSubmit submit = {});
// A question with a cancel and a confirm button: true when confirmed, false when cancelled,
// none when dismissed.
QCoro::Task<std::optional<bool>> confirm(QWidget* context, QString title, QString message,
                                         QString confirmLabel = QStringLiteral("Aceptar"),
                                         QString cancelLabel = QStringLiteral("Cancelar"));

// The content of a form dialog: labelled fields in a column (used by promptFields; exposed so
// that dialogs with further controls can start from it).
QWidget* makeFormContent(const QList<TextFieldSpec>& fields, QList<QLineEdit*>* edits);

}  // namespace plenora::platform::ui
