#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace plenora {

// A small figure box: the colour at 25 % behind an icon (14) and "<label> <value>" at 11
// points, centred, with corners of 10. It fills its share of the row.
class StatChip : public QWidget {
    Q_OBJECT
public:
    StatChip(const QString& icon, const QString& label, const QString& value, const QColor& color,
             QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString text() const { return label_ + QLatin1Char(' ') + value_; }
    QSize sizeHint() const override { return QSize(90, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QString label_;
    QString value_;
    QColor color_;
};

}  // namespace plenora
