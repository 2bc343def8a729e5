// The meals page over the shared scratch database: a filled week with long names and emoji, the
// day's suggestions (fixed, with photos already in a scratch image cache), the detail sheet, and
// a long search that cannot reach the recipe database; wide and narrow.
#include "gallery/scenes.h"

#include "core/config/service_settings.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/meals/meal_api_service.h"
#include "features/meals/meal_plan_grid.h"
#include "features/meals/meal_suggestion_card.h"
#include "features/meals/meals_screen.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "platform/system/uuid.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/network_image_cache.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace gallery {

using namespace plenora;

namespace {

platform::ProviderContainer& container() { return sceneContainer(); }

// Used both as a suggestion and as a planned meal, so the same long name appears in the cards, the
// detail sheet and the week.
const QString kLongName = QStringLiteral(
    "Guiso criollo de pollo con limón asado, tomillo, patatas al ajo y verduras de temporada 🍋🍗");

// The cached photo's file name is derived from this URL, so seed and suggestion must build it the
// same way for a card to find its picture.
QString photoUrl(const QString& id) { return QStringLiteral("https://gallery.invalid/") + id + QStringLiteral(".png"); }

MealSuggestion suggestion(const QString& id, const QString& name, const QString& type, const QString& category,
                          const QString& area)
{
    // The translated name equals the original one. Every suggestion shares the same ingredients
    // and instructions and differs only in id, name, type, category and area.
    MealSuggestion m;
    m.id = id;
    m.name = name;
    m.translatedName = name;
    m.mealType = type;
    m.categoryLabel = category;
    m.areaLabel = area;
    m.thumbnailUrl = photoUrl(id);
    m.ingredients = {QStringLiteral("1 kg Chicken"), QStringLiteral("2 Lemons"), QStringLiteral("4 cloves Garlic"),
                     QStringLiteral("1 cda Thyme"), QStringLiteral("600 g Potatoes")};
    m.instructions = QStringLiteral("Season the chicken with lemon, garlic and thyme. Roast at 200°C for 50 minutes, "
                                    "turning the potatoes halfway.");
    return m;
}

// The day's suggestions without the network.
class FixedDailyMeals : public DailyMealsLoader {
public:
    // Answers at once with data and no loading state: four meal types, where lunch has two
    // suggestions and the snack group is empty.
    AsyncValue<DailyMeals> build(platform::Ref&) override
    {
        DailyMeals day;
        day.push_back({QStringLiteral("Desayuno"),
                       {suggestion("g1", QStringLiteral("Tortitas con frutos rojos 🫐"), "Desayuno", "Desayuno",
                                   "Estadounidense")}});
        day.push_back({QStringLiteral("Almuerzo"),
                       {suggestion("g2", kLongName, "Almuerzo", "Pollo", "Jamaicana"),
                        suggestion("g3", QStringLiteral("Cuscús de pollo"), "Almuerzo", "Pollo", "Marroquí")}});
        day.push_back({QStringLiteral("Cena"),
                       {suggestion("g4", QStringLiteral("Pastel de pescado"), "Cena", "Mariscos", "Británica")}});
        day.push_back({QStringLiteral("Snack"), {}});
        return AsyncValue<DailyMeals>::data(std::move(day));
    }
};

// A soft diagonal picture standing in for a recipe photo.
QImage photo(const QColor& from, const QColor& to)
{
    // A 320×240 diagonal gradient between the two colours, with a translucent white disc of radius
    // 70 centred at (200, 130).
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 320, 240);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(200, 130), 70, 70);
    return image;
}

// Runs the upsert as a task; the caller hands that task to logFailure.
QCoro::Task<void> store(AppDatabase* db, MealPlansCompanion row) { co_await db->upsert(db->mealPlans(), row); }

void seed()
{
    // A local static, so these steps run only once even though every meals scene's page calls
    // seed.
    static bool seeded = false;
    if (seeded) {
        return;
    }
    seeded = true;
    // Pictures come from a scratch cache, already filled; the recipe database is unreachable.
    static QTemporaryDir cache;
    // The folder is static so it lasts until exit. The cache folder is set before the image cache
    // provider is first read below, so the cache's folder is resolved after it.
    platform::Folders::setCacheForTesting(cache.path());
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, QStringLiteral("http://127.0.0.1:9/api/json/v1/1"));
    platform::ProviderContainer& c = container();
    // The override is in place before the meals page is built, so every meals scene gets the fixed
    // suggestions.
    c.overrideNotifier(dailyMealsByTypeProvider, [] { return std::make_unique<FixedDailyMeals>(); });
    const QString folder = c.read(networkImageCacheProvider)->folder();
    QDir().mkpath(folder);
    const QList<std::pair<QString, QImage>> photos{
        {QStringLiteral("g1"), photo(QColor(0xE8, 0xB4, 0xC8), QColor(0xFF, 0xF1, 0xE0))},
        {QStringLiteral("g2"), photo(QColor(0xF2, 0xC1, 0x4E), QColor(0xA8, 0xD5, 0xBA))},
        {QStringLiteral("g3"), photo(QColor(0xD9, 0x8C, 0x5F), QColor(0xF6, 0xE3, 0xB4))},
        {QStringLiteral("g4"), photo(QColor(0x7F, 0xA7, 0xD9), QColor(0xE4, 0xEE, 0xF8))},
    };
    for (const auto& [id, image] : photos) {
        // Each picture is written under the file name the cache derives from its URL, so cards can
        // show photos without fetching them.
        image.save(QDir(folder).filePath(NetworkImageCache::fileNameFor(photoUrl(id))), "PNG");
    }

    AppDatabase& db = *c.read(databaseProvider);
    // Rows belong to the current user as the container reports it. Days run from 0 to 6 across the
    // week, and only one entry carries a note.
    const QString user = c.read(currentUserIdProvider);
    struct Entry {
        int day;
        const char* type;
        QString recipe;
        std::optional<QString> note;
    };
    const QList<Entry> week{
        {0, "Desayuno", QStringLiteral("Tostadas con aguacate 🥑"), std::nullopt},
        {0, "Almuerzo", kLongName, QStringLiteral("1 kg Chicken, 2 Lemons")},
        {1, "Cena", QStringLiteral("Sopa de lentejas"), std::nullopt},
        {2, "Snack", QStringLiteral("Yogur con fresas 🍓"), std::nullopt},
        {3, "Almuerzo", QStringLiteral("Ensalada César"), std::nullopt},
        {4, "Cena", QStringLiteral("Pizza casera con los peques 🍕"), std::nullopt},
        {5, "Desayuno", QStringLiteral("Tortitas con frutos rojos 🫐"), std::nullopt},
        {6, "Almuerzo", QStringLiteral("Paella de marisco en casa de la abuela"), std::nullopt},
    };
    for (const Entry& e : week) {
        // Each row gets a fresh id and the current time; any failure of the task is logged under
        // the gallery tag.
        platform::logFailure(store(&db, MealPlansCompanion::insert(platform::uuidV4(), user, platform::Clock::now(),
                                                                   QStringLiteral("pending"), 0, e.day,
                                                                   QString::fromLatin1(e.type),
                                                                   {.recipe = std::optional<QString>(e.recipe),
                                                                    .note = e.note})),
                             QStringLiteral("gallery"));
    }
}

QWidget* page(Brightness)
{
    seed();
    return new MealsScreen(container());
}

// Scrolls the page so that the weekly plan stands at the top.
void showPlan(QWidget* w)
{
    auto* screen = static_cast<MealsScreen*>(w);
    // If no scroll area has that name, the page stays at the top.
    if (auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("mealsScroll"))) {
        QWidget* grid = screen->planGrid();
        const QPoint at = grid->mapTo(scroll->widget(), QPoint(0, 0));
        // Takes the grid's top in the scroll content and leaves 48 px of room above it. For
        // example, a grid at y 600 sets the bar to 552, and the bar clamps any value outside its
        // range.
        scroll->verticalScrollBar()->setValue(at.y() - 48);
    }
}

void openDetail(QWidget* w)
{
    auto* screen = static_cast<MealsScreen*>(w);
    // Opens only the card whose suggestion is g2, the one with the long name.
    for (MealSuggestionCard* card : screen->dailyCards()) {
        if (card->suggestion().id == QStringLiteral("g2")) {
            platform::logFailure(card->showDetail(), QStringLiteral("gallery"));
        }
    }
}

void searchUnreachable(QWidget* w)
{
    auto* screen = static_cast<MealsScreen*>(w);
    // A long query with emoji goes in, then the search button is pressed; the 1200 ms settle gives
    // the unreachable request time to show its result.
    screen->searchField()->setText(
        QStringLiteral("pollo con arroz, chile morrón asado, mucho ajo y un poco de cilantro fresco 🌶️"));
    screen->searchButton()->click();
}

}  // namespace

QList<Scene> mealScenes()
{
    QList<Scene> out;
    // Four scenes per width, each named with that width, for example meals_detail_700.
    for (const QSize size : {QSize(1280, 720), QSize(700, 720)}) {
        const QString w = QString::number(size.width());
        out.append({QStringLiteral("meals_top_") + w, size, page, {}, 800});
        out.append({QStringLiteral("meals_plan_") + w, size, page, showPlan, 800});
        out.append({QStringLiteral("meals_detail_") + w, size, page, openDetail, 900});
        out.append({QStringLiteral("meals_unreachable_") + w, size, page, searchUnreachable, 1200});
    }
    return out;
}

}  // namespace gallery
