#pragma once

#include "platform/ui/icon_button.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace plenora {

// An icon drawn at a fixed size in a fixed colour; it takes no presses.
class IconGlyph : public QWidget {
    Q_OBJECT
public:
    IconGlyph(const QString& name, const QColor& color, int size, QWidget* parent = nullptr);
    QString iconName() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QColor color_;
};

// The keyboard's ways back from a full-window page, Escape and Alt+Left, which pop the page (or
// go to the fallback path) like its back arrow; a page framed by a SubPageScaffold goes through
// that back arrow, so work it has not saved is asked about first. They act while the focus is inside the page, so
// an open sheet or dialog keeps Escape for itself; the page takes the focus when it is shown and
// nothing inside it has it.
void installBackKeys(QWidget* page, const QString& fallbackPath);

}  // namespace plenora
