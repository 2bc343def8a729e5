/*
 * Shows the notes hub: three filter chips, a section for the chosen filter and a grid of template
 * tiles. selectFilter changes filter_ and rebuilds both parts. For "recientes", rebuildSection
 * starts a live query of the user's newest pages; each result goes to showPages, which replaces
 * the page cards. When the filter changes, the section is cleared and pages_ is reset, so the
 * query is dropped. sectionText_, pageCards_ and templateTiles_ always refer to the widgets of the
 * current build. Every tap calls open, which sends the location to the router on a later turn of
 * the event loop.
 */
#include "features/notes/notes_screen.h"

#include "core/providers/router_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "platform/sql/column_definition.h"
#include "platform/system/debug_log.h"
#include "platform/ui/aspect_grid_layout.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/icon_square.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

namespace plenora {

using namespace std::chrono_literals;

namespace {

// Text of the reflection card, shown for the "reflexiones" filter.
const QString kReflectionText = QStringLiteral("Ir a Comienza por ti — reflexiones guardadas");
// Text line shown for the "creatividad" filter.
const QString kDrawingText = QStringLiteral("Plantillas para dibujar, colorear y stickers");

// Draws a 24-pixel icon at the parent's device pixel ratio, or at 1.0 without a parent, centred in
// a fixed 28×28 label.
QLabel* iconLabel(const QString& icon, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(platform::ui::IconLoader::pixmap(icon, color, 24, parent ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(28, 28);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The user's newest pages, as many as the hub lists, with only the columns it shows: a page's
// content (its strokes and stickers) can be large and is not read here, and a save of one page
// reads these few short rows again, not every page.
std::shared_ptr<platform::sql::LiveQuery<NotesPageItem>> watchNewestPages(AppDatabase* db, const QString& userId)
{
    using platform::sql::quoteIdentifier;
    // Identifiers come from the table definition and are quoted; the user id and the row limit are
    // bound as parameters.
    const CanvasPagesTable& t = db->canvasPages();
    platform::sql::SqlStatement statement;
    // rowid DESC orders pages saved with the same updatedAt, so the order is stable and the newest
    // insert comes first.
    statement.sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %6 DESC, rowid DESC LIMIT ?")
                        .arg(quoteIdentifier(t.id().name()), quoteIdentifier(t.title().name()),
                             quoteIdentifier(t.pageType().name()), quoteIdentifier(t.entityName()),
                             quoteIdentifier(t.userId().name()), quoteIdentifier(t.updatedAt().name()));
    statement.args = {userId, qint64(NotesScreen::kShownPages)};
    // A missing column or a value that is not a string becomes an empty string.
    const auto text = [](const platform::sql::SqlValue* v) {
        const QString* s = v ? std::get_if<QString>(v) : nullptr;
        return s ? *s : QString();
    };
    // The column names are copied into the row mapper by value, so the mapper holds no reference
    // to the table.
    const QString id = t.id().name();
    const QString title = t.title().name();
    const QString pageType = t.pageType().name();
    // The query depends only on the pages table, given by name.
    return std::make_shared<platform::sql::LiveQuery<NotesPageItem>>(
        db, std::move(statement), QSet<QString>{t.entityName()},
        [text, id, title, pageType](const platform::sql::RawRow& row) {
            return NotesPageItem{text(row.find(id)), text(row.find(title)), text(row.find(pageType))};
        });
}

}  // namespace

// Built once on first use; order Líneas, Puntos, Vacío, Canvas. The last entry, Canvas, is the one
// the "creatividad" filter offers.
const std::array<NoteTemplate, 4>& noteTemplates()
{
    static const std::array<NoteTemplate, 4> templates{{
        {QStringLiteral("Líneas"), QStringLiteral("Escritura libre"), QStringLiteral("notes"), AppColors::lavender,
         QStringLiteral("lines")},
        {QStringLiteral("Puntos"), QStringLiteral("Dot grid"), QStringLiteral("grid_on"), AppColors::mint,
         QStringLiteral("dots")},
        {QStringLiteral("Vacío"), QStringLiteral("Página en blanco"), QStringLiteral("crop_square"), AppColors::peach,
         QStringLiteral("blank")},
        {QStringLiteral("Canvas"), QStringLiteral("Dibujo y stickers"), QStringLiteral("brush"), AppColors::blush,
         QStringLiteral("canvas")},
    }};
    return templates;
}

// "recientes" returns all four templates and "creatividad" returns only the last one.
// "reflexiones" breaks out of the switch and gets an empty list, so no tiles are shown.
QList<NoteTemplate> NotesScreen::templatesFor(NotesFilter filter)
{
    switch (filter) {
    case NotesFilter::recientes:
        return QList<NoteTemplate>(noteTemplates().begin(), noteTemplates().end());
    case NotesFilter::creatividad:
        return {noteTemplates().back()};
    case NotesFilter::reflexiones:
        break;
    }
    return {};
}

// The type is percent-encoded as a path segment; "dots" gives "/canvas/dots".
QString NotesScreen::templateLocation(const QString& pageType)
{
    return QStringLiteral("/canvas/") + QString::fromLatin1(QUrl::toPercentEncoding(pageType));
}

QString NotesScreen::pageLocation(const QString& pageType, const QString& id)
{
    // The reflection is kept as a canvas page but holds the reflection's answers: it opens on
    // its own page, never in the editor, which would write drawing content over it.
    if (pageType == QLatin1String("onboarding")) {
        return QStringLiteral("/comienza");
    }
    // For type "lines" and id "a b" this gives "/canvas/lines?id=a%20b".
    return templateLocation(pageType) + QStringLiteral("?id=") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

NotesScreen::NotesScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("NotesScreen"));
    // The bottom margin is 96 instead of 20.
    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 20, 20, 96), 16, {.host = this});

    heading_ = new ScriptHeading(QStringLiteral("Notas"), QStringLiteral("Plantillas líneas · puntos · vacío · canvas"),
                                 36, true, page);
    column->addWidget(heading_);

    auto* chipBox = new QWidget(page);
    auto* chipFlow = new platform::ui::FlowLayout(chipBox, 8, 8);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<QString, QColor>, 3> chips{{{QStringLiteral("Recientes"), AppColors::lavender},
                                                           {QStringLiteral("Reflexiones"), AppColors::blush},
                                                           {QStringLiteral("Creatividad"), AppColors::mint}}};
    // The chip index is cast to NotesFilter, so the chips array must list the labels in the enum's
    // order: recientes, reflexiones, creatividad.
    for (int i = 0; i < 3; ++i) {
        const auto filter = NotesFilter(i);
        // The chip starts selected only for the current filter_, which is "recientes" by default.
        auto* chip = new PastelChip(chips[std::size_t(i)].first, chips[std::size_t(i)].second, filter == filter_,
                                    [this, filter] { selectFilter(filter); }, chipBox);
        chipFlow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chipBox);

    section_ = new QWidget(page);
    sectionLayout_ = new QVBoxLayout(section_);
    sectionLayout_->setContentsMargins(0, 0, 0, 0);
    sectionLayout_->setSpacing(10);
    column->addWidget(section_);

    templatesBox_ = new QWidget(page);
    // The grid lambda returns 2 for every input.
    templates_ = new platform::ui::AspectGridLayout(templatesBox_, [](int) { return 2; }, 0.85, 16);
    column->addWidget(templatesBox_);
    column->addStretch(1);

    // Builds the first section and tiles for the starting filter, which also starts the page
    // query.
    rebuildSection();
    rebuildTemplates();
}

NotesScreen::~NotesScreen() = default;

void NotesScreen::selectFilter(NotesFilter filter)
{
    // Choosing the current filter again does nothing, so the page query is not restarted.
    if (filter == filter_) {
        return;
    }
    filter_ = filter;
    // Chip i matches filter i, following the same index order as the constructor.
    for (int i = 0; i < chips_.size(); ++i) {
        chips_[i]->setSelected(NotesFilter(i) == filter_);
    }
    rebuildSection();
    rebuildTemplates();
}

// Reads the "pageTitle" property that showPages sets on each card, in list order.
QStringList NotesScreen::pageTitles() const
{
    QStringList titles;
    for (GlassCard* card : pageCards_) {
        titles.append(card->property("pageTitle").toString());
    }
    return titles;
}

// Returns an empty string when the current section has no text label.
QString NotesScreen::sectionText() const { return sectionText_ ? sectionText_->text() : QString(); }

void NotesScreen::open(const QString& location, bool push)
{
    // Deferred with a zero-time timer so navigation runs after the tap handler returns; with this
    // as the context, the call is dropped if the screen is destroyed first. push adds the location
    // to the router's stack, and go is used for the reflection.
    QTimer::singleShot(0, this, [this, location, push] {
        const std::shared_ptr<platform::RouterModel> router = container_.read(routerProvider);
        if (push) {
            router->push(location);
        } else {
            router->go(location);
        }
    });
}

GlassCard* NotesScreen::textCard(const QString& icon, const QColor& color, const QString& text,
                                 std::function<void()> onTap)
{
    // content has no parent until the GlassCard receives it.
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(iconLabel(icon, color, content));
    // sectionText_ points at this label, so sectionText() reports the reflection card's text.
    sectionText_ = new ThemedLabel(text, [](Brightness b) { return AppTypography::bodyMedium(b); }, content);
    sectionText_->setWordWrap(true);
    row->addWidget(sectionText_, 1);
    GlassCardOptions options;
    options.onTap = std::move(onTap);
    return new GlassCard(content, options, section_);
}

// Removes every item from the section layout. Widgets are hidden at once but deleted later, so a
// card whose own tap started the rebuild is not destroyed while its handler is still running.
void NotesScreen::rebuildSection()
{
    while (QLayoutItem* item = sectionLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // The old cards and label were just scheduled for deletion, so the lists and pointer are
    // cleared before any new widget is made.
    pageCards_.clear();
    sectionText_ = nullptr;
    // The page list is watched only while its section is shown.
    pages_.reset();

    switch (filter_) {
    case NotesFilter::recientes: {
        // The "no pages" line is shown until the first result arrives; showPages then hides it
        // unless the result is empty.
        sectionText_ = new ThemedLabel(kNoPages, [](Brightness b) {
            return AppTypography::bodyMedium(b).withColor(AppTypography::mutedText(b));
        }, section_);
        sectionText_->setWordWrap(true);
        sectionLayout_->addWidget(sectionText_);
        AppDatabase* db = container_.read(databaseProvider);
        const QString userId = container_.read(currentUserIdProvider);
        pages_ = watchNewestPages(db, userId);
        // Results and errors are delivered with this as the context. A read error is only logged
        // and leaves the section as it was.
        pages_->listen(
            this, [this](const std::vector<NotesPageItem>& rows) { showPages(rows); },
            [](std::exception_ptr) { platform::debugLog(QStringLiteral("notes hub: the pages could not be read")); });
        break;
    }
    case NotesFilter::reflexiones:
        sectionLayout_->addWidget(textCard(QStringLiteral("self_improvement"), AppColors::blush, kReflectionText,
                                           [this] { open(QStringLiteral("/comienza"), false); }));
        break;
    case NotesFilter::creatividad:
        sectionText_ = new ThemedLabel(kDrawingText, [](Brightness b) { return AppTypography::bodyMedium(b); },
                                       section_);
        sectionText_->setWordWrap(true);
        sectionLayout_->addWidget(sectionText_);
        break;
    }
}

void NotesScreen::showPages(const std::vector<NotesPageItem>& rows)
{
    // Results are ignored unless the "recientes" section is on screen.
    if (filter_ != NotesFilter::recientes) {
        return;
    }
    // Each result replaces all page cards; it does not update the existing ones.
    for (GlassCard* card : pageCards_) {
        card->hide();
        card->deleteLater();
    }
    pageCards_.clear();
    sectionText_->setVisible(rows.empty());
    // The SQL LIMIT already returns at most kShownPages rows; the loop keeps the same bound.
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(kShownPages); ++i) {
        const NotesPageItem& p = rows[i];
        auto* content = new QWidget();
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(iconLabel(QStringLiteral("description"), AppColors::lavender, content));
        auto* text = new QVBoxLayout();
        text->setSpacing(2);
        auto* title = new ThemedLabel(p.title, [](Brightness b) { return AppTypography::titleMedium(b); }, content);
        auto* type = new ThemedLabel(p.pageType, [](Brightness b) {
            return AppTypography::bodySmall(b).withColor(AppTypography::mutedText(b));
        }, content);
        text->addWidget(title);
        text->addWidget(type);
        row->addLayout(text, 1);
        GlassCardOptions options;
        const QString location = pageLocation(p.pageType, p.id);
        // The reflection page is opened with go and every other page is pushed, matching the
        // location pageLocation gives.
        const bool push = p.pageType != QLatin1String("onboarding");
        options.onTap = [this, location, push] { open(location, push); };
        auto* card = new GlassCard(content, options, section_);
        // "pageTitle" feeds pageTitles(); "location" records where a tap leads.
        card->setProperty("pageTitle", p.title);
        card->setProperty("location", location);
        sectionLayout_->addWidget(card);
        pageCards_.append(card);
    }
}

void NotesScreen::rebuildTemplates()
{
    // Cleared the same way as the section, so a tile tapped during a rebuild survives until its
    // handler returns.
    while (QLayoutItem* item = templates_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    templateTiles_.clear();
    const QList<NoteTemplate> shown = templatesFor(filter_);
    for (int i = 0; i < shown.size(); ++i) {
        const NoteTemplate& t = shown[i];
        auto* content = new QWidget();
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(new IconSquare(t.icon, t.color, 28, content), 0, Qt::AlignLeft);
        column->addStretch(1);
        column->addWidget(new ThemedLabel(t.label, [](Brightness b) { return AppTypography::titleMedium(b); }, content));
        column->addWidget(new ThemedLabel(t.subtitle, [](Brightness b) { return AppTypography::bodySmall(b); }, content));
        GlassCardOptions options;
        const QString location = templateLocation(t.pageType);
        options.onTap = [this, location] { open(location, true); };
        auto* tile = new GlassCard(content, options, templatesBox_);
        tile->setProperty("location", location);
        tile->setProperty("label", t.label);
        templates_->addWidget(tile);
        templateTiles_.append(tile);
        platform::ui::EntranceOptions entrance;
        entrance.slideFraction = 0;
        // Tiles appear one after another: the first at 0 ms, the fourth at 180 ms.
        entrance.delay = 60ms * i;
        platform::ui::EntranceEffect::install(tile, entrance);
    }
}

}  // namespace plenora
