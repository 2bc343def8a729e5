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

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    StyleOf style_;
    bool restyling_ = false;
};

}  // namespace plenora
