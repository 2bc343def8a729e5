#pragma once

#include <QWidget>

namespace plenora {

// The page background: the marble gradient of the theme in force over the whole area, with one
// child view on top filling it.
class MarbleBackground : public QWidget {
    Q_OBJECT
public:
    explicit MarbleBackground(QWidget* child = nullptr, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    void setChild(QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_ = nullptr;
};

}  // namespace plenora
