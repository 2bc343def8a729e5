#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>

class QPainter;

namespace plenora {

// A turning arc that tells an operation is running, drawn in rect with the given stroke at a
// phase of 0 to 1 (one turn).
void paintBusySpinner(QPainter& painter, const QRectF& rect, const QColor& color, double stroke, double phase);

// The main button of a sign-in form: full width, lavender with ink text, corners of 20 and 16 of
// vertical padding. While loading it is disabled and shows a 20 × 20 spinner instead of its
// label.
class AuthPrimaryButton : public QAbstractButton {
    Q_OBJECT
public:
    AuthPrimaryButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    void setLoading(bool loading);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kVerticalPadding = 16;
    static constexpr double kRadius = 20;
    static constexpr int kSpinnerSize = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool loading_ = false;
    QVariantAnimation spin_;
};

}  // namespace plenora
