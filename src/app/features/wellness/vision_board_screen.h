#pragma once

#include "data/app_database.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace plenora {

class GlassCard;
class GoalRepository;
class PastelChip;
class SubPageScaffold;

namespace platform::ui {
class TitleSubmit;
}

// The phrases offered for the board, in chip order.
const QStringList& boardPhrases();

// One goal pinned on the board: the title's colour at 55 % behind it, corners of 16 and a soft
// shadow; with a photo path, the photo 100 high on top (a block with a broken-image icon when
// the file cannot be read); then a pin, the title (at most three lines) and the category. The
// photo is read elsewhere (off the UI thread) and handed over with setPhoto; until then its
// block shows the colour alone.
class GoalTile : public QWidget {
    Q_OBJECT
public:
    explicit GoalTile(const Goal& goal, QWidget* parent = nullptr);

    // The goal as the tile shows it.
    const Goal& goal() const { return goal_; }
    QString title() const { return title_; }
    std::optional<QString> category() const { return category_; }
    QColor color() const { return color_; }
    bool hasPhotoPath() const { return photoPath_.has_value(); }
    std::optional<QString> photoPath() const { return photoPath_; }
    // With a photo path: whether it has been read yet.
    bool isPhotoRead() const { return photoRead_; }
    // With a photo path: whether the file was read and could not be read as an image.
    bool isPhotoBroken() const { return hasPhotoPath() && photoRead_ && photo_.isNull(); }
    // The photo as read for the tile's box (a null image: the file could not be read).
    void setPhoto(const QImage& photo);
    const QImage& photo() const { return photo_; }
    // The title as painted: its lines, the last one cut with an ellipsis when the text is longer.
    QStringList titleLines() const { return titleLines_; }

    static constexpr int kPhotoWidth = 160;
    static constexpr int kPlainWidth = 140;
    static constexpr int kPhotoHeight = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF cardRect() const;

    Goal goal_;
    QString title_;
    std::optional<QString> category_;
    std::optional<QString> photoPath_;
    QColor color_;
    QImage photo_;
    bool photoRead_ = false;
    QStringList titleLines_;
};

// The sheet that pins a new goal on the board: its title and an optional photo picked from the
// user's files. A blank title stores nothing and keeps the sheet open.
class VisionGoalSheet : public QWidget {
    Q_OBJECT
public:
    VisionGoalSheet(platform::ProviderContainer& container, QWidget* parent = nullptr);

    std::optional<QString> photoPath() const { return photo_; }
    QLineEdit* titleEdit() const { return title_; }
    QPushButton* photoButton() const { return pick_; }
    QPushButton* addButton() const { return add_; }
    QWidget* preview() const { return preview_; }

    // "Añadir al tablero" stores the goal (trimmed title, the photo's path or none, no category)
    // once however often it is pressed, and closes the sheet once stored.
    platform::ui::TitleSubmit* submit() const { return submit_; }

    // Asks the image picker for a photo; a picked one becomes the choice, a cancel keeps the
    // previous one and a file that cannot be used is told in a snack bar.
    QCoro::Task<void> pickPhoto();

private:
    void showPhoto();
    static QCoro::Task<void> store(std::shared_ptr<GoalRepository> repository, QString title,
                                   std::optional<QString> photo);

    platform::ProviderContainer& container_;
    std::optional<QString> photo_;
    QLineEdit* title_;
    QWidget* preview_;
    QPushButton* pick_;
    QPushButton* add_;
    platform::ui::TitleSubmit* submit_;
};

// The vision board: every goal as a pinned tile, the phrase chips and the way to the vision
// canvas, and the sheet that adds a goal with a photo.
class VisionBoardScreen : public QWidget {
    Q_OBJECT

public:
    explicit VisionBoardScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~VisionBoardScreen() override;

    // Opens the add sheet and returns at once.
    void addGoal();

    SubPageScaffold* scaffold() const { return scaffold_; }
    QWidget* fab() const { return fab_; }
    GlassCard* canvasCard() const { return canvasCard_; }
    const QList<PastelChip*>& phraseChips() const { return chips_; }
    const QList<GoalTile*>& tiles() const { return tiles_; }
    bool isEmptyShown() const;
    GlassCard* emptyCard() const { return emptyCard_; }

private:
    void openQuery();
    void refresh();
    // Hands each tile its photo: one already read, or one read now on a thread of the pool.
    void givePhotos();
    void openCanvas();
    QCoro::Task<void> runAddSheet();

    platform::ProviderContainer& container_;
    std::shared_ptr<platform::sql::LiveQuery<Goal>> query_;
    std::vector<Goal> goals_;

    SubPageScaffold* scaffold_;
    QWidget* fab_;
    GlassCard* canvasCard_;
    QList<PastelChip*> chips_;
    QWidget* tileBox_;
    QList<GoalTile*> tiles_;
    // The photos read so far, by path: each file is read once while the board is open, not
    // again when the goal list changes.
    QHash<QString, QImage> photos_;
    QSet<QString> photosReading_;
    GlassCard* emptyCard_;
};

}  // namespace plenora
