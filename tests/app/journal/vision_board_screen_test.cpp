/*
 * Exercises the vision board page, its add-goal sheet and the picker's copying of images. A fake
 * picker installed in place of the platform one answers from a queue and records the options it is
 * given. Images are written into the fixture's temporary directory, goals are added through the
 * repository, and a page is opened over them. The tests then poll the tiles. They cover tile
 * widths and photo reads, the photo that is kept when files vanish, and navigation to the canvas.
 * They also check that very long, thin images, and images whose decoded size is too large, cost
 * little memory or are refused.
 */
#include "features/wellness/vision_board_screen.h"

#include "app/repositories/repository_fixture.h"
#include "data/repositories/goal_repository.h"
#include "features/goals/goal_colors.h"
#include "platform/system/failure.h"
#include "platform/system/image_picker.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include <sys/resource.h>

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
        // Every call is recorded, even a failing one, so a test can count all the picks.
        asked << options;
        // An empty queue gives a default answer with no path and no failure, which the caller sees
        // as a cancel.
        const Answer a = answers.isEmpty() ? Answer{} : answers.takeFirst();
        // A failure message takes priority over any path in the same answer.
        if (!a.failure.isEmpty()) {
            throw Failure(a.failure);
        }
        co_return a.path;
    }
};

QString writeImage(const QString& path, QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    // Only the ARGB32 format gets alpha 100, so only that image has real transparency; every other
    // format is filled opaque.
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
        // install returns the picker it replaces, which TearDown puts back.
        previous = platform::ImagePicker::install(picker);
        window = std::make_unique<QWidget>();
        window->resize(800, 900);
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, so the pages are deleted while the fake picker is still
        // installed.
        window.reset();
        platform::ImagePicker::install(previous);
        RepositoryTest::TearDown();
    }

    GoalRepository& repo() { return *container->read(goalRepositoryProvider); }

    // Returns at once: tiles and photos arrive later, so callers poll with waitUntil.
    VisionBoardScreen* open()
    {
        auto* screen = new VisionBoardScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        return screen;
    }
    // Null when no sheet is open, which the tests use to see that a sheet has closed.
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
        // Each phrase chip takes its colour from goalCardColor of its own label.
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
    // The tiles are read by their shown position: Correr is first and the beach goal is second, so
    // the order is not the order of adding.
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
    // The long title is cut to three lines, and the last line ends with an ellipsis.
    EXPECT_EQ(longOne->titleLines().size(), 3);
    EXPECT_TRUE(longOne->titleLines().last().endsWith(QStringLiteral("…")));

    delete screen;
    ASSERT_TRUE(QFile::remove(photo));
    VisionBoardScreen* again = open();
    ASSERT_TRUE(waitUntil([&] { return again->tiles().size() == 3; }));
    EXPECT_TRUE(again->tiles()[1]->hasPhotoPath());
    ASSERT_TRUE(waitUntil([&] { return again->tiles()[1]->isPhotoRead(); }));
    EXPECT_TRUE(again->tiles()[1]->isPhotoBroken());
    // The goal still has its path, so the tile keeps the photo width, 160 + 6 = 166. It shows the
    // broken block instead of the picture.
    EXPECT_EQ(again->tiles()[1]->width(), 166);
}

TEST_F(VisionBoardTest, EachPhotoIsReadOnceAndKeptWhileTheGoalListChanges)
{
    const QString beach = writeImage(dir.file(QStringLiteral("playa.jpg")), QSize(300, 200));
    const QString hill = writeImage(dir.file(QStringLiteral("monte.png")), QSize(200, 100));
    await(repo().addGoal(QStringLiteral("Playa"), {.category = std::nullopt, .imageUrl = beach}));
    await(repo().addGoal(QStringLiteral("Monte"), {.category = std::nullopt, .imageUrl = hill}));
    VisionBoardScreen* screen = open();
    // Tiles without a path count as read, so this waits only for the tiles that have a photo.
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
    // Adding a goal changes the watched list. Both files are gone, so a photo that is not broken
    // must come from what was read before.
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
    // Opens the add-goal sheet as a child of the window.
    screen->addGoal();
    VisionGoalSheet* s = sheet();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->titleEdit()->placeholderText(), QStringLiteral("Meta o sueño para el tablero"));
    EXPECT_EQ(s->photoButton()->text(), QStringLiteral("Añadir foto"));
    // The preview stays hidden until a photo has been chosen.
    EXPECT_FALSE(s->preview()->isVisibleTo(s));

    const QString photo = writeImage(dir.file(QStringLiteral("monte.png")), QSize(200, 100));
    // The picker's queue holds three answers, used in order: a path, a cancel, and a failure.
    picker->answers = {{photo, {}}, {std::nullopt, {}}, {std::nullopt, QStringLiteral("No se pudo leer la imagen elegida.")}};
    await(s->pickPhoto());
    EXPECT_EQ(s->photoPath(), photo);
    EXPECT_EQ(s->photoButton()->text(), QStringLiteral("Cambiar foto"));
    EXPECT_TRUE(s->preview()->isVisibleTo(s));
    // Once a photo is chosen, the preview shows at a height of 120.
    EXPECT_EQ(s->preview()->height(), 120);
    await(s->pickPhoto());  // cancelled
    EXPECT_EQ(s->photoPath(), photo);
    await(s->pickPhoto());  // a file that is no image
    EXPECT_EQ(s->photoPath(), photo);
    EXPECT_EQ(platform::ui::SnackBar::of(window.get())->currentText(), QStringLiteral("No se pudo leer la imagen elegida."));
    ASSERT_EQ(picker->asked.size(), 3);
    // Only the first call's options are checked: width capped at 1200 and quality 85.
    EXPECT_EQ(picker->asked[0].maxWidth, 1200);
    EXPECT_EQ(picker->asked[0].imageQuality, 85);

    s->titleEdit()->setText(QStringLiteral("  "));
    s->addButton()->click();
    QCoreApplication::processEvents();
    // A blank title neither closes the sheet nor stores a goal.
    EXPECT_FALSE(platform::ui::ModalOverlay::of(s)->isFinished());
    EXPECT_TRUE(firstRows(repo().watchGoals()).empty());

    // The padded title is stored trimmed, together with the chosen photo's path and no category.
    s->titleEdit()->setText(QStringLiteral(" Ver la aurora "));
    s->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
    const std::vector<Goal> stored = firstRows(repo().watchGoals());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title(), QStringLiteral("Ver la aurora"));
    EXPECT_EQ(stored[0].imageUrl(), photo);
    EXPECT_FALSE(stored[0].category());
    // The new goal has a photo, so its tile is 160 + 6 = 166 wide.
    EXPECT_EQ(screen->tiles()[0]->width(), 166);

    // A new sheet starts empty.
    screen->addGoal();
    ASSERT_NE(sheet(), nullptr);
    // The previous sheet's photo and title do not carry over into the new one.
    EXPECT_FALSE(sheet()->photoPath());
    EXPECT_TRUE(sheet()->titleEdit()->text().isEmpty());
}

TEST_F(VisionBoardTest, TheCanvasCardAndEveryPhraseOpenTheVisionCanvas)
{
    // Signs in, then moves the router to the board first, so that pop has a location to return to.
    signIn(QStringLiteral("cloud-user"));
    const std::shared_ptr<platform::RouterModel> router = container->read(routerProvider);
    router->go(QStringLiteral("/vision-board"));
    ASSERT_EQ(router->currentLocation(), QStringLiteral("/vision-board"));
    VisionBoardScreen* screen = open();
    // Calls the card's tap handler directly instead of clicking the card.
    screen->canvasCard()->options().onTap();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/canvas/vision"));
    router->pop();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/vision-board"));
    for (PastelChip* chip : screen->phraseChips()) {
        // Clicking each chip must lead to the canvas, and pop returns to the board before the next
        // chip.
        QTest::mouseClick(chip, Qt::LeftButton);
        EXPECT_EQ(router->currentLocation(), QStringLiteral("/canvas/vision")) << chip->label().toStdString();
        router->pop();
    }
}

// A GIF of one frame in two colours, its pixels coded without compression (a clear code every
// two pixels keeps the codes 3 bits long).
QByteArray thinGif(int width, int height)
{
    QByteArray out("GIF89a");
    // Writes a 16-bit value low byte first. For example, 65000 is 0xFDE8, so it becomes E8 and
    // then FD.
    const auto word = [&out](int v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    word(width);
    word(height);
    out.append(char(0x81)).append('\0').append('\0');
    out.append("\x00\x00\x00\xff\xff\xff\x80\x80\x80\x10\x20\x30", 12);
    out.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    out.append('\0').append('\x02');
    // codes collects the packed pixel codes before they are cut into blocks.
    QByteArray codes;
    quint32 acc = 0;
    int bits = 0;
    // Packs each 3-bit code from the low bits up. After put(4), acc is 4 and bits is 3. Then
    // put(0) leaves acc at 4 with bits 6, and put(1) makes acc 68 with bits 9. Byte 68 is then
    // written, leaving acc 0 and bits 1.
    const auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            codes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    put(4);
    // The pixel count is computed in 64 bits, so a very large width times height cannot overflow
    // int.
    for (qint64 i = 0; i < qint64(width) * height; ++i) {
        put(int(i % 2));
        if (i % 2 == 1) {
            put(4);
        }
    }
    put(5);
    // Leftover bits, fewer than 8, go out padded into one last byte.
    if (bits > 0) {
        codes.append(char(acc & 0xFF));
    }
    // The codes are cut into blocks of at most 255 bytes, each preceded by its length, so 600
    // bytes become blocks of 255, 255 and 90.
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        out.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data, and ';' ends the file.
    out.append('\0').append(';');
    return out;
}

// The most memory this process has held at once so far, in MB.
qint64 peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is read as kilobytes here, so dividing by 1024 gives megabytes. The value is a
    // peak and never falls.
    return qint64(usage.ru_maxrss) / 1024;
}

TEST_F(VisionBoardTest, LongThinPhotosAreCutToTheirTileBeforeTheyAreScaledAndTheBoardStaysSmall)
{
    signIn(QStringLiteral("cloud-user"));
    // The board is opened through the router view, as the app opens it, and not as a bare page.
    QWidget* view = buildRouterView(*container, window.get());
    view->resize(window->size());
    view->show();
    // Each of these once took gigabytes: scaled whole to cover the tile before it was cut.
    const QString tall = writeImage(dir.file(QStringLiteral("alta.png")), QSize(1, 30000));
    // Each image is a few pixels wide but tens of thousands tall, or the other way round, so
    // scaling it whole to cover a tile would need a huge picture.
    const QString bmp = writeImage(dir.file(QStringLiteral("estrecha.bmp")), QSize(4, 60000));
    const QString gif = dir.file(QStringLiteral("estrecha.gif"));
    {
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(thinGif(4, 65000));
    }
    // The reader reports the full size from the header, which shows that the hand-made GIF is read
    // as a 4 x 65000 image.
    ASSERT_EQ(QImageReader(gif).size(), QSize(4, 65000));
    const QString wide = writeImage(dir.file(QStringLiteral("ancha.png")), QSize(30000, 1));
    for (const QString& photo : {tall, bmp, gif, wide}) {
        await(repo().addGoal(QFileInfo(photo).fileName(), {.category = std::nullopt, .imageUrl = photo}));
    }
    // The peak is taken before the board opens, so the later difference bounds how much the
    // board's photo reads raised it.
    const qint64 before = peakResidentMb();

    const std::shared_ptr<platform::RouterModel> router = container->read(routerProvider);
    router->go(QStringLiteral("/vision-board"));
    VisionBoardScreen* screen = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        screen = window->findChild<VisionBoardScreen*>();
        return screen && screen->tiles().size() == 4 &&
               std::all_of(screen->tiles().begin(), screen->tiles().end(),
                           [](const GoalTile* t) { return t->isPhotoRead(); });
    }, std::chrono::seconds(30)));
    for (const GoalTile* tile : screen->tiles()) {
        SCOPED_TRACE(tile->title().toStdString());
        EXPECT_FALSE(tile->isPhotoBroken());
        // Each decoded photo must already be at the tile's size, kPhotoWidth by kPhotoHeight.
        EXPECT_EQ(tile->photo().size(), QSize(GoalTile::kPhotoWidth, GoalTile::kPhotoHeight));
    }
    // The peak may grow by less than 150 MB for all four photos together.
    EXPECT_LT(peakResidentMb() - before, 150);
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
    // Sources wider than 1200 are scaled to that width while keeping their proportions: 2400 x 600
    // gives 1200 x 300, and 8000 x 6000 gives 8000 / 1200 = 6000 / 900, so 1200 x 900. Narrower
    // ones keep their size. Only the transparent source is stored as PNG.
    const std::vector<Case> cases = {
        {"wide", QSize(2400, 600), QImage::Format_RGB32, QSize(1200, 300), "jpeg"},
        {"narrow", QSize(800, 1600), QImage::Format_RGB32, QSize(800, 1600), "jpeg"},
        {"transparent", QSize(1500, 1500), QImage::Format_ARGB32, QSize(1200, 1200), "png"},
        // Long and thin: narrower than asked, kept as it is.
        {"thin", QSize(1, 30000), QImage::Format_RGB32, QSize(1, 30000), "jpeg"},
        // A camera's photo, larger whole than a picture may take: decoded at the width asked.
        {"camera", QSize(8000, 6000), QImage::Format_RGB32, QSize(1200, 900), "jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = writeImage(
            dir.file(QString::fromLatin1(c.name) + (c.size.width() > 4000 ? ".jpg" : ".png")), c.size, c.format);
        const QString copy = platform::ImagePicker::storeCopy(source, folder, {.maxWidth = 1200, .imageQuality = 85});
        // The copy's path must lie inside the given folder.
        EXPECT_TRUE(copy.startsWith(folder + "/"));
        QImageReader reader(copy);
        EXPECT_EQ(reader.format(), c.kind);
        EXPECT_EQ(reader.size(), c.stored);
        // The copy stays when the original goes.
        ASSERT_TRUE(QFile::remove(source));
        EXPECT_TRUE(QFile::exists(copy));
    }
    // A picture whose format decodes every pixel, and whose pixels would take more than the
    // decoding limit, is not read: a BMP of 16000 x 16000 whose few bytes say "end of picture".
    const QString huge = dir.file(QStringLiteral("enorme.bmp"));
    {
        QByteArray bmp("BM");
        const auto u32 = [&bmp](quint32 v) {
            for (int i = 0; i < 4; ++i) {
                bmp.append(char((v >> (8 * i)) & 0xFF));
            }
        };
        const auto u16 = [&bmp](quint16 v) { bmp.append(char(v & 0xFF)).append(char(v >> 8)); };
        // The file is a few dozen bytes, yet its header claims 16000 x 16000 pixels.
        u32(14 + 40 + 8 + 2);
        u32(0);
        u32(14 + 40 + 8);
        u32(40);
        u32(16000);
        u32(16000);
        u16(1);
        u16(8);
        u32(1);  // RLE8
        u32(2);
        u32(2835);
        u32(2835);
        u32(2);
        u32(0);
        u32(0x00FFFFFF);
        u32(0x00000000);
        bmp.append('\0').append('\x01');  // end of the picture
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bmp);
    }
    // The reader accepts the header's size, so the refusal below must come from the pixel count
    // and not from an unreadable header.
    ASSERT_EQ(QImageReader(huge).size(), QSize(16000, 16000));
    try {
        // storeCopy must throw a Failure instead of returning. Reaching the next line means no
        // failure was thrown.
        platform::ImagePicker::storeCopy(huge, folder, {.maxWidth = 1200, .imageQuality = 85});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("No se pudo leer la imagen elegida."));
    }
    // Text written under an image name must fail with the same message as the oversized picture.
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
