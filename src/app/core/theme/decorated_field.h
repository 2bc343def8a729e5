#pragma once

#include "core/theme/app_decorations.h"

#include <QPointer>
#include <QWidget>

namespace plenora {

// A text field in the app's filled look (AppDecorations::inputDecoration): it holds an editor
// (a QLineEdit, QPlainTextEdit or QTextEdit), paints the fill and the outline around it (the
// focused outline while the editor has the focus) and gives the editor the hint as its
// placeholder. It follows the theme in force.
class DecoratedField : public QWidget {
    Q_OBJECT
public:
    DecoratedField(QWidget* editor, const QString& hint, QWidget* parent = nullptr);
    // A dense field: 8 above and below the text and 12 at its sides in place of 16 all round,
    // for short lines set one under the other.
    static DecoratedField* dense(QWidget* editor, const QString& hint, QWidget* parent = nullptr);

    QWidget* editor() const { return editor_; }
    InputDecoration decoration() const;
    // The outline painted now: focused, enabled, or none when disabled.
    InputBorder activeBorder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyleEditor();

    QPointer<QWidget> editor_;
    QString hint_;
};

}  // namespace plenora
