#pragma once

#include "core/theme/app_typography.h"

#include <QLabel>

#include <array>
#include <functional>
#include <utility>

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
    // QLabel's height for the width, kept for the last few widths asked while nothing it is
    // measured from has changed: layouts ask a wrapped label the same widths many times over,
    // and each answer lays the whole text out again.
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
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

    // What QLabel measures a text from, besides the width.
    struct Measured {
        QString text;
        QFont font;
        int alignment = 0;
        bool wordWrap = false;
        int margin = 0;
        int indent = 0;
        QMargins contents;
        QSize minimum;
        int maximumWidth = 0;
        int frameWidth = 0;
        int direction = 0;
        int format = 0;
        int interaction = 0;
        bool picture = false;
        const QWidget* buddy = nullptr;
        bool operator==(const Measured&) const = default;
    };
    Measured measured() const;
    void forgetHeights() const;
    static constexpr int kKeptWidths = 4;
    mutable Measured heightsOf_;
    mutable std::array<std::pair<int, int>, kKeptWidths> heights_{};  // width, height
    mutable int keptHeights_ = 0;
    mutable int nextHeight_ = 0;
};

}  // namespace plenora
