#include "features/wellness/vision_board_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/router/app_router.h"
#include "data/repositories/goal_repository.h"
#include "features/goals/goal_colors.h"
#include "platform/system/failure.h"
#include "platform/system/image_picker.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace plenora::test {
namespace {

// Gives the answers it was told, one per pick, and records what it was asked.
class FakeImagePicker : public platform::ImagePicker {
public:
    // A path, none for a cancel, or a failure message.
    struct Answer {
        std::optional<QString> path;
        QString failure;
    };
    QList<Answer> answers;
    QList<platform::ImagePickOptions> asked;

    QCoro::Task<std::optional<QString>> pickImage(QWidget*, platform::ImagePickOptions options) override
    {
        asked << options;
        const Answer a = answers.isEmpty() ? Answer{} : answers.takeFirst();
        if (!a.failure.isEmpty()) {
            throw Failure(a.failure);
        }
        co_return a.path;
    }
};

QString writeImage(const QString& path, QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(QColor(200, 120, 80, format == QImage::Format_ARGB32 ? 100 : 255));
    EXPECT_TRUE(image.save(path));
    return path;
}

class VisionBoardTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        picker = std::make_shared<FakeImagePicker>();
        previous = platform::ImagePicker::install(picker);
        window = std::make_unique<QWidget>();
        window->resize(800, 900);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        platform::ImagePicker::install(previous);
        RepositoryTest::TearDown();
    }

    GoalRepository& repo() { return *container->read(goalRepositoryProvider); }

    VisionBoardScreen* open()
    {
        auto* screen = new VisionBoardScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        return screen;
    }
    VisionGoalSheet* sheet() { return window->findChild<VisionGoalSheet*>(); }

    std::shared_ptr<FakeImagePicker> picker;
    std::shared_ptr<platform::ImagePicker> previous;
    std::unique_ptr<QWidget> window;
};

TEST_F(VisionBoardTest, NoGoalsShowsOnlyTheEmptyCardUnderThePhrases)
{
    VisionBoardScreen* screen = open();
    EXPECT_EQ(screen->scaffold()->title(), QStringLiteral("Vision Board"));
    EXPECT_EQ(screen->scaffold()->fallbackPath(), QStringLiteral("/"));
    EXPECT_TRUE(screen->isEmptyShown());
    EXPECT_TRUE(screen->tiles().isEmpty());
    QStringList phrases;
    for (PastelChip* c : screen->phraseChips()) {
        phrases << c->label();
        EXPECT_FALSE(c->isSelected());
        EXPECT_EQ(c->color(), goalCardColor(c->label()));
    }
    EXPECT_EQ(phrases, QStringList({"Viajar sin prisa", "Salud plena", "Creatividad libre", "Abundancia consciente",
                                    "Amor propio", "Aprender algo nuevo"}));
    EXPECT_TRUE(screen->canvasCard()->isInteractive());
}

TEST_F(VisionBoardTest, TilesAre160WideWithAPhotoAnd140WithoutAndAMissingPhotoShowsTheBrokenBlock)
{
    const QString photo = writeImage(dir.file(QStringLiteral("playa.jpg")), QSize(300, 200));
    await(repo().addGoal(QStringLiteral("Playa"), {.category = std::nullopt, .imageUrl = photo}));
    await(repo().addGoal(QStringLiteral("Correr"), {.category = QStringLiteral("Salud"), .imageUrl = std::nullopt}));
    await(repo().addGoal(QStringLiteral("Una meta con un título muy largo que no cabe en tres líneas de la tarjeta"),
                         {.category = std::nullopt, .imageUrl = std::nullopt}));
    VisionBoardScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 3; }));
    EXPECT_FALSE(screen->isEmptyShown());
    const GoalTile* running = screen->tiles()[0];
    const GoalTile* longOne = screen->tiles()[2];
    const GoalTile* beach = screen->tiles()[1];
    EXPECT_EQ(running->title(), QStringLiteral("Correr"));
    EXPECT_EQ(running->category(), QStringLiteral("Salud"));
    EXPECT_FALSE(running->hasPhotoPath());
    struct Case {
        const GoalTile* tile;
        int width;
    };
    for (const Case& c : {Case{running, 140}, Case{beach, 160}, Case{longOne, 140}}) {
        // The widget holds the tile and the room of its shadow.
        EXPECT_EQ(c.tile->width(), c.width + 6) << c.tile->title().toStdString();
        EXPECT_EQ(c.tile->color(), goalCardColor(c.tile->title()));
    }
    EXPECT_TRUE(beach->hasPhotoPath());
    ASSERT_TRUE(waitUntil([&] { return beach->isPhotoRead(); }));
    EXPECT_FALSE(beach->isPhotoBroken());
    EXPECT_EQ(longOne->titleLines().size(), 3);
    EXPECT_TRUE(longOne->titleLines().last().endsWith(QStringLiteral("…")));

    delete screen;
    ASSERT_TRUE(QFile::remove(photo));
    VisionBoardScreen* again = open();
    ASSERT_TRUE(waitUntil([&] { return again->tiles().size() == 3; }));
    EXPECT_TRUE(again->tiles()[1]->hasPhotoPath());
    ASSERT_TRUE(waitUntil([&] { return again->tiles()[1]->isPhotoRead(); }));
    EXPECT_TRUE(again->tiles()[1]->isPhotoBroken());
    EXPECT_EQ(again->tiles()[1]->width(), 166);
}

TEST_F(VisionBoardTest, EachPhotoIsReadOnceAndKeptWhileTheGoalListChanges)
{
    const QString beach = writeImage(dir.file(QStringLiteral("playa.jpg")), QSize(300, 200));
    const QString hill = writeImage(dir.file(QStringLiteral("monte.png")), QSize(200, 100));
    await(repo().addGoal(QStringLiteral("Playa"), {.category = std::nullopt, .imageUrl = beach}));
    await(repo().addGoal(QStringLiteral("Monte"), {.category = std::nullopt, .imageUrl = hill}));
    VisionBoardScreen* screen = open();
    const auto allRead = [&] {
        return std::all_of(screen->tiles().begin(), screen->tiles().end(),
                           [](const GoalTile* t) { return !t->hasPhotoPath() || t->isPhotoRead(); });
    };
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 2 && allRead(); }));
    for (const GoalTile* t : screen->tiles()) {
        EXPECT_FALSE(t->isPhotoBroken()) << t->title().toStdString();
    }

    // The files go; the goals' tiles are made again for a new goal, with the photos as read.
    ASSERT_TRUE(QFile::remove(beach));
    ASSERT_TRUE(QFile::remove(hill));
    await(repo().addGoal(QStringLiteral("Correr"), {.category = std::nullopt, .imageUrl = std::nullopt}));
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 3 && allRead(); }));
    for (const GoalTile* t : screen->tiles()) {
        EXPECT_TRUE(t->hasPhotoPath() ? t->isPhotoRead() && !t->isPhotoBroken() : !t->isPhotoBroken())
            << t->title().toStdString();
    }
}

TEST_F(VisionBoardTest, TheSheetPicksAPhotoKeepsItOnCancelAndStoresTheGoalWithItsPath)
{
    VisionBoardScreen* screen = open();
    screen->addGoal();
    VisionGoalSheet* s = sheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->titleEdit()->placeholderText(), QStringLiteral("Meta o sueño para el tablero"));
    EXPECT_EQ(s->photoButton()->text(), QStringLiteral("Añadir foto"));
    EXPECT_FALSE(s->preview()->isVisibleTo(s));

    const QString photo = writeImage(dir.file(QStringLiteral("monte.png")), QSize(200, 100));
    picker->answers = {{photo, {}}, {std::nullopt, {}}, {std::nullopt, QStringLiteral("No se pudo leer la imagen elegida.")}};
    await(s->pickPhoto());
    EXPECT_EQ(s->photoPath(), photo);
    EXPECT_EQ(s->photoButton()->text(), QStringLiteral("Cambiar foto"));
    EXPECT_TRUE(s->preview()->isVisibleTo(s));
    EXPECT_EQ(s->preview()->height(), 120);
    await(s->pickPhoto());  // cancelled
    EXPECT_EQ(s->photoPath(), photo);
    await(s->pickPhoto());  // a file that is no image
    EXPECT_EQ(s->photoPath(), photo);
    EXPECT_EQ(platform::ui::SnackBar::of(window.get())->currentText(), QStringLiteral("No se pudo leer la imagen elegida."));
    ASSERT_EQ(picker->asked.size(), 3);
    EXPECT_EQ(picker->asked[0].maxWidth, 1200);
    EXPECT_EQ(picker->asked[0].imageQuality, 85);

    s->titleEdit()->setText(QStringLiteral("  "));
    s->addButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::ui::ModalOverlay::of(s)->isFinished());
    EXPECT_TRUE(firstRows(repo().watchGoals()).empty());

    s->titleEdit()->setText(QStringLiteral(" Ver la aurora "));
    s->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
    const std::vector<Goal> stored = firstRows(repo().watchGoals());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title(), QStringLiteral("Ver la aurora"));
    EXPECT_EQ(stored[0].imageUrl(), photo);
    EXPECT_FALSE(stored[0].category());
    EXPECT_EQ(screen->tiles()[0]->width(), 166);

    // A new sheet starts empty.
    screen->addGoal();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_FALSE(sheet()->photoPath());
    EXPECT_TRUE(sheet()->titleEdit()->text().isEmpty());
}

TEST_F(VisionBoardTest, TheCanvasCardAndEveryPhraseOpenTheVisionCanvas)
{
    signIn(QStringLiteral("cloud-user"));
    const std::shared_ptr<platform::RouterModel> router = container->read(routerProvider);
    router->go(QStringLiteral("/vision-board"));
    ASSERT_EQ(router->currentLocation(), QStringLiteral("/vision-board"));
    VisionBoardScreen* screen = open();
    screen->canvasCard()->options().onTap();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/canvas/vision"));
    router->pop();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/vision-board"));
    for (PastelChip* chip : screen->phraseChips()) {
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/canvas/vision")) << chip->label().toStdString();
        router->pop();
    }
}

TEST(ImagePickerCopy, WideImagesAreScaledTo1200AndEveryCopyLivesInTheGivenFolder)
{
    TempDir dir;
    const QString folder = dir.file(QStringLiteral("copies"));
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        QSize stored;
        QByteArray kind;
    };
    const std::vector<Case> cases = {
        {"wide", QSize(2400, 600), QImage::Format_RGB32, QSize(1200, 300), "jpeg"},
        {"narrow", QSize(800, 1600), QImage::Format_RGB32, QSize(800, 1600), "jpeg"},
        {"transparent", QSize(1500, 1500), QImage::Format_ARGB32, QSize(1200, 1200), "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = writeImage(dir.file(QString::fromLatin1(c.name) + ".png"), c.size, c.format);
        const QString copy = platform::ImagePicker::storeCopy(source, folder, {.maxWidth = 1200, .imageQuality = 85});
        EXPECT_TRUE(copy.startsWith(folder + "/"));
        QImageReader reader(copy);
        EXPECT_EQ(reader.format(), c.kind);
        EXPECT_EQ(reader.size(), c.stored);
        // The copy stays when the original goes.
        ASSERT_TRUE(QFile::remove(source));
        EXPECT_TRUE(QFile::exists(copy));
    }
    QFile text(dir.file(QStringLiteral("nota.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no soy una imagen");
    text.close();
    try {
        platform::ImagePicker::storeCopy(text.fileName(), folder, {.maxWidth = 1200, .imageQuality = 85});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("No se pudo leer la imagen elegida."));
    }
}

}  // namespace
}  // namespace plenora::test
