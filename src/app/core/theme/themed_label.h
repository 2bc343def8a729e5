#pragma once

#include "core/theme/app_typography.h"

#include <QLabel>

#include <functional>

namespace plenora {

// A label in a text style of the theme in force: it takes the style's font and colour for its
// brightness and takes them again when the theme changes. Its text is plain text.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    using StyleOf = std::function<TextStyle(Brightness)>;

    ThemedLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);

    void setStyle(StyleOf style);
    TextStyle currentStyle() const;

    // One line cut with an ellipsis where it does not fit (the label then asks for no more
    // width than the ellipsis); the full text becomes the tooltip while it is cut.
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return elide_; }
    // The text as painted now.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void updateTip();

    Qt::TextElideMode elide_ = Qt::ElideNone;
    bool tipIsOurs_ = false;

    StyleOf style_;
    bool restyling_ = false;
};

}  // namespace plenora
