#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QLineEdit;

namespace plenora {

// The search field of the canvas sheets: the theme's filled field with a search icon in front
// and, while the trimmed text is not empty, a clear button that empties it.
class CanvasSearchField : public QWidget {
    Q_OBJECT
public:
    explicit CanvasSearchField(const QString& hint, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QAction* clearAction() const { return clear_; }
    bool clearShown() const;

signals:
    void textChanged(const QString& text);

private:
    QLineEdit* edit_;
    QAction* clear_;
};

}  // namespace plenora
