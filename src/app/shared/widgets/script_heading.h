#pragma once

#include <QString>
#include <QWidget>

namespace plenora {

class ThemedLabel;

// A page title in the script face with a subtitle below it, left-aligned: the title in
// scriptDisplay at the given size, a gap of 8, the subtitle in bodyMedium. With the entrance on,
// the title fades in and slides up from a tenth of its height (300 ms, ease-out) the first time
// it is shown, and never again.
class ScriptHeading : public QWidget {
    Q_OBJECT
public:
    ScriptHeading(const QString& title, const QString& subtitle, double titleSize = 32, bool entrance = true,
                  QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString subtitle() const { return subtitle_; }
    double titleSize() const { return titleSize_; }
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

    QWidget* titleView() const { return titleView_; }
    ThemedLabel* subtitleView() const { return subtitleView_; }
    // How many times the entrance has started (0 or 1).
    int entrancesPlayed() const { return entrances_; }

private:
    QString title_;
    QString subtitle_;
    double titleSize_;
    QWidget* titleView_;
    ThemedLabel* subtitleView_;
    int entrances_ = 0;
};

}  // namespace plenora
