/*
 * Builds showcase pages for the theme and the shared widgets: each scene function takes the
 * brightness and returns a new top-level widget, most of them wrapped in a marble background.
 * Small helpers lay out columns and rows, and a painted backdrop gives glass cards detail to blur.
 * Modal scenes build a plain page of cards, then open a sheet, dialog, picker or snack bar in
 * their after-show step, once the page is shown and laid out. start keeps each modal's task alive
 * while the page is rendered, and scenes lists every scene with its size and settle time.
 */
#include "gallery/scenes.h"

#include "core/theme/app_decorations.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_line.h"
#include "platform/ui/time_picker.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"
#include "shared/widgets/marble_background.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/shell_back_header.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace gallery {

using namespace plenora;
namespace ui = plenora::platform::ui;

namespace {

// Small body text whose style is looked up again from the brightness; it is used for notes under
// samples.
ThemedLabel* caption(const QString& text, QWidget* parent = nullptr)
{
    return new ThemedLabel(text, [](Brightness b) { return AppTypography::bodySmall(b); }, parent);
}

// Children stack from top to bottom with a trailing stretch, so any extra height stays below them;
// the defaults are 12 px spacing and 24 px margins.
QWidget* column(const QList<QWidget*>& items, int spacing = 12, QMargins margins = QMargins(24, 24, 24, 24))
{
    auto* w = new QWidget();
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(margins);
    l->setSpacing(spacing);
    for (QWidget* i : items) {
        l->addWidget(i);
    }
    l->addStretch(1);
    return w;
}

// No margins and each item aligned to the top, with a trailing stretch that keeps the items packed
// to the left.
QWidget* row(const QList<QWidget*>& items, int spacing = 12)
{
    auto* w = new QWidget();
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* i : items) {
        l->addWidget(i, 0, Qt::AlignTop);
    }
    l->addStretch(1);
    return w;
}

// Something with detail to lie behind the glass: coloured discs and large type.
class BusyBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints ten discs in five colours, a large line of text and a band of slanted strokes, which
    // gives a blurred card over it something to smear.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colours[] = {AppColors::lavender, AppColors::blush, AppColors::mint, AppColors::peach, AppColors::butter};
        for (int i = 0; i < 10; ++i) {
            p.setPen(Qt::NoPen);
            // darker(115) divides the colour's value by 1.15, so each disc is a shade below its
            // palette colour.
            p.setBrush(colours[i % 5].darker(115));
            // Discs step 70 px to the right and cycle through three heights; for example, i = 4
            // sits at (320, 90).
            p.drawEllipse(QPointF(40 + i * 70, 50 + (i % 3) * 40), 34, 34);
        }
        TextStyle s = AppTypography::headline(ui::brightnessOf(this)).withSize(40);
        // The headline style at 40 px, in the brightness the widget reads from itself.
        ui::paintTextLine(p, QRectF(16, 120, width(), 60), QStringLiteral("Plenora · cristal y mármol"), s);
        QPen grid(AppTypography::text(ui::brightnessOf(this)), 2);
        p.setPen(grid);
        // A stroke every 24 px from y 190 to y 230, each one leaning 12 px to the right.
        for (int x = 0; x < width(); x += 24) {
            p.drawLine(x, 190, x + 12, 230);
        }
    }
};

// --- scenes -----------------------------------------------------------------------------------

QWidget* typographyScene(Brightness b)
{
    struct Row {
        const char* name;
        TextStyle style;
    };
    // The text theme's styles are listed beside the named ones, so the two can be compared.
    const TextTheme tt = AppTypography::textTheme(b);
    const QList<Row> rows = {
        {"scriptDisplay 40", AppTypography::scriptDisplay(b, 40)},
        {"scriptDisplayAlt", AppTypography::scriptDisplayAlt(b)},
        {"headline", AppTypography::headline(b)},
        {"titleLarge", AppTypography::titleLarge(b)},
        {"titleMedium", AppTypography::titleMedium(b)},
        {"labelLarge", AppTypography::labelLarge(b)},
        {"labelMedium", AppTypography::labelMedium(b)},
        {"bodyLarge", AppTypography::bodyLarge(b)},
        {"bodyMedium", AppTypography::bodyMedium(b)},
        {"bodySmall", AppTypography::bodySmall(b)},
        {"text theme: headline medium", tt.headlineMedium},
        {"text theme: title medium", tt.titleMedium},
    };
    auto* page = new QWidget();
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    int r = 0;
    for (const Row& row : rows) {
        const TextStyle s = row.style;
        // Each sample captures its style by value and ignores the brightness passed at repaint, so
        // it keeps showing the style made for b.
        auto* sample = new ThemedLabel(QStringLiteral("Hábitos de mañana · Ñandú 2024"), [s](Brightness) { return s; }, page);
        // QFontInfo reports the family actually used, so the note shows when the requested family
        // fell back to another.
        const QFontInfo info(s.font());
        auto* meta = caption(QStringLiteral("%1 — %2 %3px w%4 → %5")
                                 .arg(QString::fromLatin1(row.name), s.family).arg(s.size).arg(s.weight).arg(info.family()),
                             page);
        grid->addWidget(sample, r, 0);
        grid->addWidget(meta, r, 1);
        ++r;
    }
    // Palette swatches.
    auto* swatches = new QWidget(page);
    auto* sl = new QHBoxLayout(swatches);
    sl->setContentsMargins(0, 12, 0, 0);
    sl->setSpacing(8);
    // Fourteen palette colours, each named on its own swatch.
    const QList<std::pair<const char*, QColor>> palette = {
        {"lavender", AppColors::lavender}, {"blush", AppColors::blush}, {"mint", AppColors::mint},
        {"peach", AppColors::peach}, {"butter", AppColors::butter}, {"ink", AppColors::ink},
        {"inkMuted", AppColors::inkMuted}, {"inkMutedDark", AppColors::inkMutedDark}, {"cream", AppColors::cream},
        {"nightBackground", AppColors::nightBackground}, {"nightSurface", AppColors::nightSurface},
        {"sand", AppColors::sand}, {"nightField", AppColors::nightField}, {"error", AppColors::error}};
    for (const auto& [name, colour] : palette) {
        auto* chip = new QLabel(QString::fromLatin1(name), swatches);
        chip->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        chip->setFixedSize(68, 56);
        // Fixed 68×56 chips with the name at the bottom centre; a style sheet styles them, not the
        // theme.
        chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; color: %2; font-size: 9px; padding-bottom: 4px;")
                                .arg(colour.name(), colour.lightness() < 128 ? QStringLiteral("#FAF7F2") : QStringLiteral("#2D2A32")));
        sl->addWidget(chip);
    }
    sl->addStretch(1);
    // Swatches take the row after the last style, r = 12, across both columns; the stretch on the
    // row after that keeps the grid at the top.
    grid->addWidget(swatches, r, 0, 1, 2);
    grid->setRowStretch(r + 1, 1);
    return new MarbleBackground(page);
}

QWidget* glassScene(Brightness b)
{
    // The stage has no layout, so the backdrop and the cards are placed by absolute geometry.
    auto* stage = new QWidget();
    stage->setObjectName(QStringLiteral("stage"));
    auto* backdrop = new BusyBackdrop(stage);
    // The backdrop covers only the top 240 px, so the three upper cards lie over it while the two
    // at y 270 lie over the marble alone.
    backdrop->setGeometry(0, 0, 760, 240);

    auto cardText = [](const QString& t, const QString& s) {
        auto* w = new QWidget();
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        l->addWidget(new ThemedLabel(t, [](Brightness x) { return AppTypography::titleMedium(x); }));
        auto* sub = new ThemedLabel(s, [](Brightness x) { return AppTypography::bodySmall(x); });
        sub->setWordWrap(true);
        l->addWidget(sub);
        return w;
    };
    struct Spec {
        QString title, sub;
        GlassCardOptions options;
        QRect place;
    };
    // Each options object changes only the fields set here, and shadowOnly keeps every default.
    GlassCardOptions blurShadow;
    blurShadow.blur = true;
    GlassCardOptions blurOnly;
    blurOnly.blur = true;
    blurOnly.shadow = false;
    GlassCardOptions shadowOnly;
    GlassCardOptions plain;
    plain.shadow = false;
    GlassCardOptions wide;
    wide.padding = QMarginsF(24, 24, 24, 24);
    wide.borderRadius = 24;
    wide.blur = true;
    // The upper three cards share one size to compare blur and shadow; the lower two compare a
    // plain card with one that has a larger radius and padding.
    const QList<Spec> specs = {
        {QStringLiteral("Blur + sombra"), QStringLiteral("radio 16, desenfoque sigma 12 de lo que hay detrás"), blurShadow, QRect(24, 24, 220, 150)},
        {QStringLiteral("Solo blur"), QStringLiteral("sin sombra"), blurOnly, QRect(268, 60, 220, 150)},
        {QStringLiteral("Sin blur"), QStringLiteral("sombra suave, sin desenfoque"), shadowOnly, QRect(512, 24, 220, 150)},
        {QStringLiteral("Plana"), QStringLiteral("sin sombra ni blur"), plain, QRect(24, 270, 220, 110)},
        {QStringLiteral("Radio 24, relleno 24"), QStringLiteral("blur y sombra"), wide, QRect(268, 270, 464, 110)},
    };
    for (const Spec& s : specs) {
        // Each card gets a fresh two-line content widget and its own place on the stage.
        auto* card = new GlassCard(cardText(s.title, s.sub), s.options, stage);
        card->setGeometry(s.place);
    }
    Q_UNUSED(b);
    return new MarbleBackground(stage);
}

QWidget* framesScene(Brightness)
{
    auto* body = new QWidget();
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(24, 8, 24, 24);
    l->setSpacing(16);
    l->addWidget(new ScriptHeading(QStringLiteral("Mis metas"), QStringLiteral("Lo que quiero lograr este ciclo"), 36, true));
    auto* chips = new QWidget();
    auto* flow = new ui::FlowLayout(chips, 8, 8);
    const QList<std::pair<QString, std::optional<QColor>>> chipSpecs = {
        {QStringLiteral("Todas"), std::nullopt}, {QStringLiteral("Salud"), AppColors::mint},
        {QStringLiteral("Finanzas"), AppColors::butter}, {QStringLiteral("Reflexión"), AppColors::blush},
        {QStringLiteral("Carrera"), AppColors::peach}, {QStringLiteral("Relaciones"), AppColors::lavender}};
    // Only the first chip, the one with no colour, starts selected.
    bool first = true;
    for (const auto& [label, colour] : chipSpecs) {
        // Chips go into a flow layout with 8 px gaps; their tap handler does nothing.
        flow->addWidget(new PastelChip(label, colour, first, [] {}, chips));
        first = false;
    }
    l->addWidget(chips);
    auto* field = new DecoratedField(new QLineEdit(), QStringLiteral("Ej. Correr 5 km, ahorrar para viaje…"));
    l->addWidget(field);
    GlassCardOptions o;
    o.blur = true;
    l->addWidget(new GlassCard(new ThemedLabel(QStringLiteral("Correr 5 km sin parar"),
                                               [](Brightness b) { return AppTypography::titleMedium(b); }), o));
    l->addStretch(1);
    SubPageScaffoldOptions opts;
    // Two icon actions and a filled floating button fill the scaffold's optional parts.
    opts.actions = {new ui::IconButton(QStringLiteral("search"), QStringLiteral("Buscar")),
                    new ui::IconButton(QStringLiteral("filter_list"), QStringLiteral("Filtrar"))};
    auto* fab = new QPushButton(QStringLiteral("+  Nueva meta"));
    fab->setProperty("kind", QStringLiteral("filled"));
    opts.floatingActionButton = fab;
    return new SubPageScaffold(QStringLiteral("Metas"), body, QStringLiteral("/"), opts);
}

QWidget* shellHeaderScene(Brightness)
{
    auto* header = new ShellBackHeader(new ScriptHeading(QStringLiteral("Entrena tu mente"),
                                                         QStringLiteral("Memoria · Lógica · Hábitos"), 28, false),
                                       QStringLiteral("/habitos"));
    // A single header, wrapped in a column with 16 px margins.
    return new MarbleBackground(column({header}, 12, QMargins(16, 16, 16, 16)));
}

QWidget* monthTabsScene(Brightness)
{
    auto* page = new QWidget();
    auto* l = new QHBoxLayout(page);
    l->setContentsMargins(24, 24, 24, 24);
    l->setSpacing(24);
    auto* left = new QWidget();
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(8);
    // Each pair gives a fixed width and a selected month, from the full 760 px down to 90 px; for
    // example, {520, 4} caps a bar at 520 px with month 4 selected.
    const QList<std::pair<int, int>> bars = {{760, 0}, {760, 11}, {520, 4}, {300, 7}, {90, 3}};
    for (const auto& [w, month] : bars) {
        // A caption above each horizontal bar names its width and its selection.
        ll->addWidget(caption(QStringLiteral("ancho %1, seleccionado %2").arg(w).arg(month)));
        auto* bar = new MonthTabBar(month, [](int) {}, Qt::Horizontal);
        bar->setFixedWidth(w);
        ll->addWidget(bar);
    }
    ll->addStretch(1);
    // Stretch 1 gives the column all the spare width beside the vertical bar.
    l->addWidget(left, 1);
    l->addWidget(new MonthTabBar(2, [](int) {}, Qt::Vertical));
    return new MarbleBackground(page);
}

QWidget* progressScene(Brightness)
{
    // Each ring sits over a caption of its p, so values outside 0 to 1, such as -0.2 and 1.4, can
    // be checked against what the ring draws.
    auto ring = [](double p, double size, QColor c, const QString& label, bool pct) {
        auto* box = new QWidget();
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        l->addWidget(new ProgressRing(p, size, c, label, pct), 0, Qt::AlignHCenter);
        l->addWidget(caption(QStringLiteral("p = %1").arg(p)), 0, Qt::AlignHCenter);
        return box;
    };
    QWidget* rings = row({ring(-0.2, 72, AppColors::mint, QStringLiteral("Hoy"), true),
                          ring(0.125, 72, AppColors::lavender, QStringLiteral("Semana"), true),
                          ring(0.333, 72, AppColors::mint, QStringLiteral("Hoy"), true),
                          ring(0.5, 72, AppColors::lavender, QStringLiteral("Semana"), true),
                          ring(0.75, 72, AppColors::mint, QStringLiteral("Hoy"), true),
                          ring(1.4, 72, AppColors::lavender, QStringLiteral("Semana"), true),
                          ring(0.6, 56, AppColors::lavender, QStringLiteral("Sesión de estudio larga"), false)},
                         20);
    // Week rows with seven values, three values and none show full, short and empty input.
    auto* week1 = new HabitWeekRow(QStringLiteral("Beber 8 vasos de agua"), {true, true, false, true, false, true, true},
                                   [](int, bool) {}, AppColors::mint);
    auto* week2 = new HabitWeekRow(QStringLiteral("Leer 20 minutos"), {true, false, true}, [](int, bool) {}, AppColors::lavender);
    auto* week3 = new HabitWeekRow(QStringLiteral("Meditar"), {}, [](int, bool) {}, AppColors::peach);
    // Loose check cells, checked, unchecked and checked, at 36 px with day letters.
    QWidget* cells = row({new HabitCheckCell(true, [](bool) {}, AppColors::blush, 36, QStringLiteral("L")),
                          new HabitCheckCell(false, [](bool) {}, AppColors::blush, 36, QStringLiteral("M")),
                          new HabitCheckCell(true, [](bool) {}, AppColors::butter, 36, QStringLiteral("X"))},
                         12);
    return new MarbleBackground(column({rings, week1, week2, week3, cells}, 16));
}

// The shared background page for the modal scenes; the brightness is unused because the theme is
// already applied.
QWidget* pageWithCards(Brightness b)
{
    GlassCardOptions o;
    o.blur = true;
    QList<QWidget*> items;
    items.append(new ScriptHeading(QStringLiteral("Mi día"), QStringLiteral("Martes 14 · Ciclo 3"), 32, false));
    for (const QString& t : {QStringLiteral("Bloques de hoy"), QStringLiteral("Hidratación"), QStringLiteral("Gratitud")}) {
        items.append(new GlassCard(new ThemedLabel(t, [](Brightness x) { return AppTypography::titleMedium(x); }), o));
    }
    Q_UNUSED(b);
    return new MarbleBackground(column(items, 12));
}

// Opens a modal view of the view kit on the page; the task runs on its own until it ends.
template <typename Task>
void start(Task task)
{
    // Each task type gets one heap vector that is never deleted and holds every task started so
    // far, so each modal keeps running after the after-show step returns.
    static auto* keep = new std::vector<Task>();
    keep->push_back(std::move(task));
}

void openSheet(QWidget* page)
{
    auto* content = new QWidget();
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(24, 0, 24, 24);
    l->setSpacing(12);
    l->addWidget(new ThemedLabel(QStringLiteral("Vaciado mental"), [](Brightness b) { return AppTypography::titleLarge(b); }));
    auto* edit = new QLineEdit();
    l->addWidget(new DecoratedField(edit, QStringLiteral("Escribe lo que tengas en la cabeza…")));
    auto* save = new QPushButton(QStringLiteral("Guardar"));
    save->setProperty("kind", QStringLiteral("filled"));
    l->addWidget(save, 0, Qt::AlignRight);
    l->addStretch(1);
    start(ui::BottomSheet::show(page, content, ui::SheetExtents{0.55, 0.25, 0.9}));
}

void openDialog(QWidget* page)
{
    // Three buttons mapped to 0, 1 and 2; nothing reads the result, and the dialog simply stays
    // open for the picture.
    start(ui::promptText(page, QStringLiteral("Bloque 09:00"), ui::TextFieldSpec{QString(), QStringLiteral("Título del bloque"), QString(), false},
                         {{QStringLiteral("Eliminar"), 0}, {QStringLiteral("Cancelar"), 1}, {QStringLiteral("Guardar"), 2}}));
}

void openFormDialog(QWidget* page)
{
    // Two fields, the second prefilled with 9; the buttons map to false and true.
    start(ui::promptFields(page, QStringLiteral("Evento · día 14"),
                           {ui::TextFieldSpec{QStringLiteral("Título"), QString(), QStringLiteral("Cita médica"), false},
                            ui::TextFieldSpec{QStringLiteral("Hora (opcional)"), QStringLiteral("9"), QString(), true}},
                           {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}}));
}

void openConfirm(QWidget* page)
{
    start(ui::confirm(page, QStringLiteral("¿Borrar la página?"), QStringLiteral("Esta acción no se puede deshacer."),
                      QStringLiteral("Borrar")));
}

void openTimePicker(QWidget* page)
{
    // Opens preset to 07:30.
    start(ui::pickTime(page, QTime(7, 30)));
}

void showSnack(QWidget* page)
{
    // The two calls come back to back, so the second arrives while the first is still up; its tags
    // show whether the text is drawn as plain text.
    ui::SnackBar::show(page, QStringLiteral("Plan guardado"));
    ui::SnackBar::show(page, QStringLiteral("(en cola) <b>no es HTML</b>"));
}

}  // namespace

QList<Scene> scenes()
{
    // Each modal scene reuses pageWithCards and differs only in its after-show step, its size and
    // its settle time.
    return {
        {QStringLiteral("theme_typography"), QSize(1000, 640), typographyScene, {}, 300},
        {QStringLiteral("glass_cards"), QSize(760, 400), glassScene, {}, 300},
        {QStringLiteral("sub_page_scaffold"), QSize(720, 560), framesScene, {}, 600},
        {QStringLiteral("shell_back_header"), QSize(560, 120), shellHeaderScene, {}, 200},
        {QStringLiteral("month_tabs"), QSize(900, 720), monthTabsScene, {}, 500},
        {QStringLiteral("progress_and_habits"), QSize(760, 600), progressScene, {}, 600},
        {QStringLiteral("bottom_sheet"), QSize(520, 640), pageWithCards, openSheet, 600},
        {QStringLiteral("dialog_prompt"), QSize(520, 520), pageWithCards, openDialog, 400},
        {QStringLiteral("dialog_form"), QSize(520, 520), pageWithCards, openFormDialog, 400},
        {QStringLiteral("dialog_confirm"), QSize(520, 420), pageWithCards, openConfirm, 400},
        {QStringLiteral("time_picker"), QSize(520, 520), pageWithCards, openTimePicker, 400},
        {QStringLiteral("snack_bar"), QSize(520, 420), pageWithCards, showSnack, 500},
    };
}

}  // namespace gallery
