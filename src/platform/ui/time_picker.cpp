/*
 * Builds an hour-and-minute editor from two wrapping two-digit spin boxes, each with step buttons
 * above and below it. pickTime opens the editor in a Dialog and waits for the result. The dialog's
 * result function turns the Aceptar action into the fields' time and Cancelar into false. pickTime
 * returns a time only when the result holds a QTime, so cancelling or an empty result gives
 * nullopt.
 */
#include "platform/ui/time_picker.h"

#include "platform/ui/icon_button.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace plenora::platform::ui {

namespace {

// A spin box that shows two digits.
class TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Pads with zeros to two digits, so 7 shows as "07".
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox* makeField(int max, int value, QWidget* parent, const QString& name)
{
    auto* box = new TwoDigitSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    // With wrapping, stepping up from the maximum gives 0 and stepping down from 0 gives the
    // maximum, for example 23 to 0 for hours; a minute wrap leaves the hour unchanged.
    box->setWrapping(true);
    box->setValue(value);
    box->setAlignment(Qt::AlignCenter);
    // The spin box's own arrows are hidden; the IconButtons added in TimeFields take their place.
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAccelerated(true);
    QFont f = box->font();
    f.setPixelSize(44);
    box->setFont(f);
    box->setMinimumSize(112, 72);
    return box;
}

}  // namespace

TimeFields::TimeFields(QTime initial, QWidget* parent) : QWidget(parent)
{
    // An invalid or null time starts the fields at the current time.
    if (!initial.isValid()) {
        initial = QTime::currentTime();
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    hour_ = makeField(23, initial.hour(), this, QStringLiteral("plenoraTimeHour"));
    minute_ = makeField(59, initial.minute(), this, QStringLiteral("plenoraTimeMinute"));
    auto* colon = new QLabel(QStringLiteral(":"), this);
    QFont f = colon->font();
    f.setPixelSize(44);
    colon->setFont(f);
    // Each field with a button above (one more) and below (one less).
    auto withSteps = [this](QSpinBox* field, const QString& what) {
        auto* column = new QVBoxLayout();
        column->setSpacing(0);
        auto* up = new IconButton(QStringLiteral("keyboard_arrow_up"), QStringLiteral("Más ") + what, this);
        auto* down = new IconButton(QStringLiteral("keyboard_arrow_down"), QStringLiteral("Menos ") + what, this);
        // The arrow keys step the field in focus; Tab goes from field to field, not over these.
        up->setFocusPolicy(Qt::NoFocus);
        down->setFocusPolicy(Qt::NoFocus);
        // The buttons step through the field itself, so wrapping and the range apply to clicks as
        // they do to the keyboard.
        connect(up, &QAbstractButton::clicked, field, &QSpinBox::stepUp);
        connect(down, &QAbstractButton::clicked, field, &QSpinBox::stepDown);
        column->addWidget(up, 0, Qt::AlignHCenter);
        column->addWidget(field);
        column->addWidget(down, 0, Qt::AlignHCenter);
        return column;
    };
    row->addStretch(1);
    row->addLayout(withSteps(hour_, QStringLiteral("hora")));
    row->addWidget(colon);
    row->addLayout(withSteps(minute_, QStringLiteral("minutos")));
    row->addStretch(1);
    setTabOrder(hour_, minute_);
}

QTime TimeFields::time() const
{
    // Seconds are always zero, and both values lie within the fields' ranges.
    return QTime(hour_->value(), minute_->value());
}

void TimeFields::setTime(QTime t)
{
    hour_->setValue(t.hour());
    minute_->setValue(t.minute());
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial)
{
    auto* fields = new TimeFields(initial);
    auto* dialog = new Dialog(context, QStringLiteral("Seleccionar hora"), fields,
                              {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Aceptar"), true}},
                              [fields](const QVariant& action) {
                                  return action.toBool() ? QVariant(fields->time()) : QVariant(false);
                              });
    // The result future is taken before the dialog opens; the coroutine then suspends until the
    // dialog ends.
    QFuture<ModalResult> future = dialog->result();
    dialog->open();
    const ModalResult r = co_await future;
    // Both an empty result and the false that Cancelar yields lack the QTime type and give
    // nullopt.
    if (!r || r->metaType() != QMetaType::fromType<QTime>()) {
        co_return std::nullopt;
    }
    co_return r->toTime();
}

}  // namespace plenora::platform::ui
