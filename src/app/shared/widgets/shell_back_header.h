#pragma once

#include <QString>
#include <QWidget>

namespace plenora::platform::ui {
class IconButton;
}

namespace plenora {

// A header row for a page inside the shell: a back button ("Volver", back to the previous page
// or the fallback path), the heading filling the middle, and a home button ("Inicio", to "/").
class ShellBackHeader : public QWidget {
    Q_OBJECT
public:
    ShellBackHeader(QWidget* heading, const QString& fallbackPath, QWidget* parent = nullptr);

    QWidget* heading() const { return heading_; }
    QString fallbackPath() const { return fallbackPath_; }
    platform::ui::IconButton* backButton() const { return back_; }
    platform::ui::IconButton* homeButton() const { return home_; }

private:
    QWidget* heading_;
    QString fallbackPath_;
    platform::ui::IconButton* back_;
    platform::ui::IconButton* home_;
};

}  // namespace plenora
