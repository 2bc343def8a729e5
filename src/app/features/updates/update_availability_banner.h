#pragma once

#include "features/updates/update_check_result.h"
#include "core/theme/app_colors.h"
#include "platform/state/provider.h"

#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QPushButton;

namespace plenora {

class ThemedLabel;

// Text cut to at most a number of lines, the last one ending in an ellipsis when cut.
class ElidedText : public QWidget {
    Q_OBJECT
public:
    ElidedText(int maxLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The lines as they show at the current width.
    QStringList shownLines() const { return linesFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int width) const;

    QString text_;
    int maxLines_;
};

// A thin bar for work of unknown length: a segment that runs across it again and again while
// the bar is shown.
class RunningProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit RunningProgressBar(QWidget* parent = nullptr);
    bool isRunning() const { return run_.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation run_;
};

// Offers an available update at the top of the shell: a lavender strip with the version, the
// release notes, a progress bar while the installer is fetched and started, the last error,
// "Después" and "Actualizar". It shows the update state and nothing else; without an offered
// update it is hidden and takes no space.
class UpdateAvailabilityBanner : public QWidget {
    Q_OBJECT

public:
    explicit UpdateAvailabilityBanner(platform::ProviderContainer& container, QWidget* parent = nullptr);

    // Makes the strip show a state (the provider's, whenever it changes). The parts below are
    // made with the first update offered; until then they are null.
    void present(const UpdateCheckResult& state);

    QLabel* titleLabel() const { return title_; }
    ElidedText* notesView() const { return notes_; }
    RunningProgressBar* progressBar() const { return progress_; }
    QLabel* errorLabel() const { return error_; }
    QPushButton* laterButton() const { return later_; }
    QPushButton* installButton() const { return install_; }

    // The strip as it shows over the page of a theme, and the error's text colour on it.
    static QColor stripColor(Brightness b);
    static QColor errorTextColor(Brightness b);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Makes the strip's contents, on the first update offered.
    void build();
    void restyle();

    platform::ProviderContainer& container_;
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    ElidedText* notes_ = nullptr;
    QWidget* progressGap_ = nullptr;
    RunningProgressBar* progress_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* install_ = nullptr;
    bool restyling_ = false;
};

}  // namespace plenora
