/*
 * Builds the whole-window page shown when the data file cannot be opened, and refills it for each
 * new failure. The constructor stacks a title, the "untouched" note and a glass card into one
 * column at most kMaxWidth wide. The card holds the path, cause, advice, an optional technical
 * detail and the retry button. The column sits inside a scroll area that becomes the marble
 * background's child. The retry button only emits retryRequested; the owner calls setRetrying
 * while an attempt runs and present with the outcome. everChanged_ lives across present calls, so
 * the untouched note can only go from shown to hidden.
 */
#include "database_problem_screen.h"

#include "core/theme/themed_label.h"
#include "features/auth/auth_primary_button.h"
#include "shared/widgets/glass_card.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

// A section heading in the large label style, wrapped so a long heading cannot widen the column.
ThemedLabel* heading(const QString& text)
{
    auto* l = new ThemedLabel(text, [](Brightness b) { return AppTypography::labelLarge(b); });
    l->setWordWrap(true);
    return l;
}

// An empty, mouse-selectable body label whose text present fills in. The object name lets it be
// found by name with findChild.
ThemedLabel* body(const char* name)
{
    auto* l = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b); });
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

DatabaseProblemScreen::DatabaseProblemScreen(QWidget* parent) : MarbleBackground(nullptr, parent)
{
    setObjectName(QStringLiteral("DatabaseProblemScreen"));
    title_ = new ThemedLabel(QStringLiteral("No se pueden abrir tus datos"),
                             [](Brightness b) { return AppTypography::scriptDisplay(b, 40); });
    title_->setObjectName(QStringLiteral("databaseProblemTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    untouched_ = new ThemedLabel(QStringLiteral("Plenora no ha escrito nada en el archivo."),
                                 [](Brightness b) { return AppTypography::textTheme(b).bodyMedium; });
    untouched_->setObjectName(QStringLiteral("databaseProblemUntouched"));
    untouched_->setAlignment(Qt::AlignCenter);
    untouched_->setWordWrap(true);
    // Stays hidden until present learns that the file was left untouched.
    untouched_->hide();

    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    path_ = body("databaseProblemPath");
    cause_ = body("databaseProblemCause");
    advice_ = body("databaseProblemAdvice");
    // Smaller type than the body labels, and empty until present finds a detail worth showing.
    detail_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodySmall(b); });
    detail_->setObjectName(QStringLiteral("databaseProblemDetail"));
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(heading(QStringLiteral("Archivo")));
    col->addSpacing(4);
    col->addWidget(path_);
    col->addSpacing(16);
    col->addWidget(heading(QStringLiteral("Qué ocurre")));
    col->addSpacing(4);
    col->addWidget(cause_);
    col->addSpacing(16);
    col->addWidget(heading(QStringLiteral("Qué puedes hacer")));
    col->addSpacing(4);
    col->addWidget(advice_);
    col->addSpacing(16);
    col->addWidget(detail_);
    col->addSpacing(24);
    // The button only emits the signal; running the attempt and calling setRetrying and present is
    // the owner's job.
    retry_ = new AuthPrimaryButton(QStringLiteral("Reintentar"), [this] { emit retryRequested(); });
    retry_->setObjectName(QStringLiteral("databaseProblemRetry"));
    col->addWidget(retry_);

    GlassCardOptions card;
    card.padding = QMarginsF(24, 24, 24, 24);
    card.borderRadius = 24;
    card.shadow = false;
    card.blur = true;

    auto* column = new QWidget;
    // At most 560 wide, while Expanding lets the column shrink in narrow windows.
    column->setMaximumWidth(kMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    c->addWidget(title_);
    c->addSpacing(8);
    c->addWidget(untouched_);
    c->addSpacing(24);
    c->addWidget(new GlassCard(content, card));

    auto* page = new QWidget;
    page->setAttribute(Qt::WA_TranslucentBackground);
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(0);
    // Equal stretches above and below centre the column vertically when it is shorter than the
    // viewport. When it is taller, the scroll area scrolls instead.
    rows->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->addWidget(column, 1);
    rows->addLayout(centre);
    rows->addStretch(1);
    rows->setAlignment(centre, Qt::AlignHCenter);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, and with no horizontal bar long text wraps instead of
    // scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the page are both kept transparent so the marble background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);  // setWidget switched it on
    setChild(scroll);
}

void DatabaseProblemScreen::present(const DatabaseProblem& problem)
{
    // An empty path means the data folder itself was not found, so a placeholder replaces what
    // would be a blank line.
    path_->setText(problem.path.isEmpty() ? QStringLiteral("(no se encontró su carpeta)") : problem.path);
    cause_->setText(problem.cause);
    advice_->setText(problem.advice);
    // The detail is shown only when it is non-empty and the cause does not already begin with it.
    // For example, detail "disk I/O error" with cause "disk I/O error while reading" stays hidden.
    const bool detailed = !problem.detail.isEmpty() && !problem.cause.startsWith(problem.detail);
    detail_->setText(detailed ? QStringLiteral("Detalle técnico: ") + problem.detail : QString());
    detail_->setVisible(detailed);
    // Once any attempt reports the file changed, the flag stays true for good.
    everChanged_ = everChanged_ || !problem.fileUntouched;
    untouched_->setVisible(!everChanged_);
    // Each result ends the loading look, so the button can be pressed again after a retry.
    retry_->setLoading(false);
}

void DatabaseProblemScreen::setRetrying(bool retrying) { retry_->setLoading(retrying); }

}  // namespace plenora
