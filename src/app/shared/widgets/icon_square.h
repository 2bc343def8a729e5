#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace plenora {

// An icon in ink on a square with soft corners in a pastel colour at 0.55, as the home page's
// and the notes hub's tiles show it.
class IconSquare : public QWidget {
    Q_OBJECT
public:
    IconSquare(const QString& icon, const QColor& color, double iconSize, QWidget* parent = nullptr);

    QString icon() const { return icon_; }
    void setIcon(const QString& icon);
    double iconSize() const { return iconSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor color_;
    double iconSize_;
};

}  // namespace plenora
