/*
 * Builds modal dialogs: a centred panel holding an optional title, content and a row of action
 * buttons, and the coroutine helpers that open one and await its result. Pressing an action maps
 * its value through the optional answer function, then either finishes the dialog at once or, with
 * a submit function, hands the result to a SingleFlight and finishes with it only on success,
 * ignoring presses meanwhile. promptFields reads the form's texts at press time and repacks them
 * as a FormAnswer; an empty result yields nullopt.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/single_flight.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora::platform::ui {

Dialog::Dialog(QWidget* context, const QString& title, QWidget* content, const QList<DialogAction>& actions,
               Answer answer, Submit submit)
    : ModalOverlay(context), panel_(new SurfacePanel(this, 28, 28)), answer_(std::move(answer)),
      submit_(std::move(submit)), flight_(new SingleFlight(panel_))
{
    // pending_ was stored by press just before run, so the dialog finishes with the answer that
    // was submitted.
    connect(flight_, &SingleFlight::succeeded, this, [this] { finish(pending_); });
    setObjectName(QStringLiteral("plenoraDialog"));
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, panel_);
        heading->setObjectName(QStringLiteral("plenoraDialogTitle"));
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        QFont f = heading->font();
        f.setPixelSize(24);
        heading->setFont(f);
        column->addWidget(heading);
        column->addSpacing(16);
    }
    if (content) {
        content->setParent(panel_);
        column->addWidget(content);
    }
    if (!actions.isEmpty()) {
        column->addSpacing(24);
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        row->addStretch(1);
        for (const DialogAction& a : actions) {
            auto* b = new QPushButton(a.label, panel_);
            b->setObjectName(QStringLiteral("plenoraDialogAction"));
            b->setProperty("kind", QStringLiteral("text"));
            b->setCursor(Qt::PointingHandCursor);
            // Off so Return is not taken by a button's own default handling; keyPressEvent picks
            // the target instead.
            b->setAutoDefault(false);
            const QVariant value = a.value;
            connect(b, &QPushButton::clicked, this, [this, value] { press(value); });
            row->addWidget(b);
            buttons_.append(b);
            flight_->addControl(b);
        }
        column->addLayout(row);
    }
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // Return presses the action the keyboard stands on, else the last one (the one that
    // confirms): from a one-line field, a spin box, a drop-down or the dialog itself. What takes
    // Return for itself (a text of several lines) keeps it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !buttons_.isEmpty()) {
        event->accept();
        // A focused button wins over the last one; with none focused, the confirming action at the
        // end is pressed.
        QPushButton* target = buttons_.constLast();
        for (QPushButton* b : std::as_const(buttons_)) {
            if (b->hasFocus()) {
                target = b;
            }
        }
        if (target->isEnabled()) {
            target->click();
        }
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

void Dialog::press(const QVariant& value)
{
    // Presses while a submission runs are dropped, so one submission at a time.
    if (flight_->isRunning()) {
        return;
    }
    const QVariant result = answer_ ? answer_(value) : value;
    if (!submit_) {
        finish(result);
        return;
    }
    // Kept in a member so the submit lambda and the succeeded handler see the same value.
    pending_ = result;
    flight_->run([this] { return submit_(pending_); });
}

bool Dialog::isSubmitting() const { return flight_->isRunning(); }

QCoro::Task<ModalResult> Dialog::show(QWidget* context, QString title, QWidget* content, QList<DialogAction> actions)
{
    auto* dialog = new Dialog(context, title, content, actions);
    QFuture<ModalResult> future = dialog->result();
    dialog->open();
    co_return co_await future;
}

QRect Dialog::panelArea() const
{
    return panel_->geometry();
}

void Dialog::layoutPanel()
{
    // Leaves 40 pixels each side; when that room is smaller than kMinWidth, both clamp bounds
    // become the room itself, so the panel fills it. For a window 300 wide, room is 220 and, if
    // kMinWidth exceeds it, w is 220.
    const int available = std::max(0, width() - 80);
    const int w = std::clamp(panel_->sizeHint().width(), std::min(kMinWidth, available), std::min(kMaxWidth, available));
    // Height for the chosen width, so wrapped title and text get the lines they need at w.
    int h = panel_->layout()->hasHeightForWidth() ? panel_->layout()->heightForWidth(w) : panel_->sizeHint().height();
    h = std::min(h, std::max(0, height() - 48));
    // Centred: a 400 by 300 panel in an 800 by 600 window lands at (200, 150).
    panel_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

namespace {

// A form field at least as wide as its hint, so the hint reads whole while the field is empty.
class HintedLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    QSize sizeHint() const override
    {
        QSize s = QLineEdit::sizeHint();
        const QMargins m = textMargins();
        // Room for the whole placeholder: its advance plus the text margins and 12 more pixels.
        const int hint = fontMetrics().horizontalAdvance(placeholderText()) + m.left() + m.right() + 12;
        s.setWidth(std::max(s.width(), hint));
        return s;
    }
};

}  // namespace

QWidget* makeFormContent(const QList<TextFieldSpec>& fields, QList<QLineEdit*>* edits)
{
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const TextFieldSpec& f : fields) {
        auto* block = new QVBoxLayout();
        block->setSpacing(4);
        if (!f.label.isEmpty()) {
            auto* label = new QLabel(f.label, content);
            label->setObjectName(QStringLiteral("plenoraFieldLabel"));
            label->setTextFormat(Qt::PlainText);
            block->addWidget(label);
        }
        auto* edit = new HintedLineEdit(f.text, content);
        edit->setObjectName(QStringLiteral("plenoraDialogField"));
        edit->setPlaceholderText(f.hint);
        edit->setMinimumWidth(232);
        if (f.numeric) {
            // Only a hint to the input method; typing is not restricted.
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        block->addWidget(edit);
        column->addLayout(block);
        // edits may be null when the caller needs no handles to the fields.
        if (edits) {
            edits->append(edit);
        }
    }
    return content;
}

namespace {

FormAnswer formAnswerOf(const QVariant& v)
{
    // Unpacks the map built by promptFields' answer function: the pressed action's value under
    // action and the field texts under texts.
    const QVariantMap m = v.toMap();
    return FormAnswer{m.value(QStringLiteral("action")), m.value(QStringLiteral("texts")).toStringList()};
}

}  // namespace

QCoro::Task<std::optional<FormAnswer>> promptFields(QWidget* context, QString title, QList<TextFieldSpec> fields,
                                                    QList<DialogAction> actions, FormSubmit submit)
{
    QList<QLineEdit*> edits;
    QWidget* content = makeFormContent(fields, &edits);
    Dialog::Submit store;
    // Wraps the caller's submit so it receives the unpacked FormAnswer instead of the raw map.
    if (submit) {
        store = [submit](const QVariant& answer) { return submit(formAnswerOf(answer)); };
    }
    // The texts are read when an action is pressed, while the fields still stand.
    auto* dialog = new Dialog(
        context, title, content, actions,
        [edits](const QVariant& action) {
            // Texts in field order, one per field, matching the order of fields.
            QStringList texts;
            for (QLineEdit* e : edits) {
                texts.append(e->text());
            }
            QVariantMap answer;
            answer.insert(QStringLiteral("action"), action);
            answer.insert(QStringLiteral("texts"), texts);
            return QVariant(answer);
        },
        std::move(store));
    QFuture<ModalResult> future = dialog->result();
    dialog->open();
    const ModalResult r = co_await future;
    // An empty result becomes nullopt.
    if (!r) {
        co_return std::nullopt;
    }
    co_return formAnswerOf(*r);
}

QCoro::Task<std::optional<FormAnswer>> promptText(QWidget* context, QString title, TextFieldSpec field,
                                                  QList<DialogAction> actions, FormSubmit submit)
{
    // One field passed as a list of one.
    co_return co_await promptFields(context, title, {field}, actions, std::move(submit));
}

QCoro::Task<std::optional<bool>> confirm(QWidget* context, QString title, QString message, QString confirmLabel,
                                         QString cancelLabel)
{
    QWidget* content = nullptr;
    if (!message.isEmpty()) {
        // No parent yet: the Dialog constructor reparents content into its panel.
        auto* text = new QLabel(message);
        text->setObjectName(QStringLiteral("plenoraDialogText"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        content = text;
    }
    // Cancel first and confirm last, so Return with no button focused confirms.
    const ModalResult r = co_await Dialog::show(context, title, content,
                                                {{cancelLabel, false}, {confirmLabel, true}});
    if (!r) {
        co_return std::nullopt;
    }
    // The pressed action's value: true for confirm, false for cancel.
    co_return r->toBool();
}

}  // namespace plenora::platform::ui
