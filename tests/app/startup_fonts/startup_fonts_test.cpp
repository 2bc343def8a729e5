// The typefaces in two steps: the first screens (home for a stored guest, sign-in without a
// session) draw with their own faces alone exactly as with all of them, and the other faces are
// there once the first screen is on screen, or before any later page is built.
#include "app.h"
#include "core/theme/app_fonts.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/system/folders.h"
#include "platform/ui/font_loader.h"
#include "router/app_router.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/settle.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace plenora;
using platform::ui::FontLoader;

namespace {

QString fontsDir()
{
    const QString data = test::dataDir();
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("lumen_assets/fonts"));
}

// Runs the event loop for a while: the entrance effects of a first screen take their time.
void runFor(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

QImage picture(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}

// Whether a face is drawn from its own file: the family and the style of that weight (a
// family named with its optical size, "DM Sans 9pt", counts as the plain one; a missing weight
// is drawn from another face of the family under the asked weight, so the style tells).
bool resolves(const char* family, int weight)
{
    QFont f{QString::fromLatin1(family)};
    f.setWeight(static_cast<QFont::Weight>(weight));
    const QFontInfo info(f);
    const char* style = weight == 400 ? "Regular" : weight == 500 ? "Medium" : weight == 600 ? "SemiBold" : "Bold";
    return FontLoader::baseFamily(info.family()) == QString::fromLatin1(family) &&
           info.styleName() == QString::fromLatin1(style);
}

// The app on a temp data folder, signed in as the stored guest or signed out; every face is
// registered again when it ends, as the test main left them.
class StagedFontsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        if (fontsDir().isEmpty()) {
            GTEST_SKIP() << "no built data folder";
        }
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
    }
    void TearDown() override
    {
        app.reset();
        FontLoader::registerFolder(fontsDir());
    }
    void makeApp(bool guest)
    {
        platform::PreferenceStore::shared().setString(QStringLiteral("auth_mode"),
                                                      guest ? QStringLiteral("guest") : QString());
        test::await(AuthBootstrap::load());
        app = std::make_unique<PlenoraApp>(std::make_unique<platform::ProviderContainer>());
        app->resize(1280, 720);
    }
    // Only the first screen's faces, as at the program's start.
    static void firstScreenFacesOnly()
    {
        FontLoader::removeAll();
        AppFonts::registerFirstScreenFaces(fontsDir());
    }
    platform::RouterModel& router() { return *app->container().read(routerProvider); }

    std::unique_ptr<PlenoraApp> app;
};

TEST_F(StagedFontsTest, FirstScreensDrawTheSameWithTheirOwnFacesAlone)
{
    const QStringList shipped{QStringLiteral("Plus Jakarta Sans"), QStringLiteral("Great Vibes"),
                              QStringLiteral("DM Sans"), QStringLiteral("Playfair Display")};
    for (const bool guest : {true, false}) {
        const char* screen = guest ? "home" : "sign-in";
        // Twice at most: a clock that turns between the two pictures changes the page.
        bool same = false;
        for (int attempt = 0; attempt < 2 && !same; ++attempt) {
            FontLoader::registerFolder(fontsDir());
            makeApp(guest);
            app->show();
            runFor(1500);  // data read and entrance effects over
            ASSERT_EQ(router().currentLocation(), guest ? QStringLiteral("/") : QStringLiteral("/login"));
            const QImage withAll = picture(*app);
            app.reset();

            firstScreenFacesOnly();
            makeApp(guest);
            app->show();
            runFor(1500);
            same = picture(*app) == withAll;
            if (same) {
                // Nor a face of a later step in any widget of the screen, shown or not: a widget
                // lays out its text with the faces there are when it is made.
                for (QWidget* w : app->findChildren<QWidget*>()) {
                    const QFont f = w->font();
                    if (shipped.contains(f.family())) {
                        EXPECT_TRUE(resolves(qPrintable(f.family()), f.weight()))
                            << screen << ": " << qPrintable(w->metaObject()->className()) << " in "
                            << qPrintable(f.family()) << " " << f.weight();
                    }
                }
            }
            app.reset();
        }
        EXPECT_TRUE(same) << screen << " draws a face registered after it";
    }
}

TEST_F(StagedFontsTest, TheOtherFacesAreThereOnceTheFirstScreenIsOnScreen)
{
    firstScreenFacesOnly();
    EXPECT_TRUE(resolves("Plus Jakarta Sans", 400));
    EXPECT_TRUE(resolves("DM Sans", 400));
    EXPECT_FALSE(resolves("Playfair Display", 600));
    EXPECT_FALSE(resolves("DM Sans", 700));

    AppFonts::registerRemainingAfterFirstFrame();
    makeApp(true);
    // The engine's own first frame paints the hidden window: not yet on screen.
    (void)picture(*app);
    QApplication::processEvents();
    EXPECT_FALSE(resolves("Playfair Display", 600));

    app->show();
    EXPECT_TRUE(test::waitUntil([] { return resolves("Playfair Display", 600); }));
    EXPECT_TRUE(resolves("Playfair Display", 700));
    EXPECT_TRUE(resolves("DM Sans", 500));
    EXPECT_TRUE(resolves("DM Sans", 700));
}

TEST_F(StagedFontsTest, ALaterPageIsBuiltWithEveryFace)
{
    firstScreenFacesOnly();  // and no wait for the first frame: the page itself sees to it
    makeApp(true);
    app->show();
    test::settle();  // the first frame
    ASSERT_FALSE(resolves("Playfair Display", 600));

    router().go(QStringLiteral("/gastos-hormiga"));
    QLabel* headline = nullptr;
    test::waitUntil([&] {
        for (QLabel* label : app->findChildren<QLabel*>()) {
            if (label->isVisible() && label->font().family() == QLatin1String("Playfair Display")) {
                headline = label;
            }
        }
        return headline != nullptr;
    });
    ASSERT_NE(headline, nullptr) << "the page's title is set in Playfair Display";
    EXPECT_EQ(QFontInfo(headline->font()).family(), QStringLiteral("Playfair Display"));
    EXPECT_TRUE(resolves("DM Sans", 700));
}

}  // namespace
