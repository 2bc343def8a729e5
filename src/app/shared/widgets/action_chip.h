#pragma once

#include <QAbstractButton>
#include <QString>

namespace plenora {

// A chip that runs an action: a rounded glass pill with a label, led by a small icon when
// it has one. A press runs its clicked handlers.
class ActionChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit ActionChip(const QString& label, const QString& iconName = {}, QWidget* parent = nullptr);

    QString iconName() const { return iconName_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kHeight = 32;
    static constexpr double kIconSize = 18;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString iconName_;
};

}  // namespace plenora
