#pragma once

#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace plenora {

class GlassCard;
class PastelChip;
class ScriptHeading;
class ThemedLabel;

namespace platform::ui {
class AspectGridLayout;
}

// A page template of the notes hub: a new canvas page of its type.
struct NoteTemplate {
    QString label;
    QString subtitle;
    QString icon;  // Material Symbols name
    QColor color;
    QString pageType;
};

// A page as the hub lists it: what its card shows and where it opens.
struct NotesPageItem {
    QString id;
    QString title;
    QString pageType;
};

// The four templates, in their order.
const std::array<NoteTemplate, 4>& noteTemplates();

// What the hub shows: the recent pages with every template, the way to the reflection, or the
// drawing template alone.
enum class NotesFilter { recientes, reflexiones, creatividad };

// The notes hub: the filter chips, the section of the chosen filter (the five newest pages of
// the user, the reflection card, or a line on drawing) and the templates of that filter. It
// reads the user's canvas pages and writes nothing.
class NotesScreen : public QWidget {
    Q_OBJECT

public:
    explicit NotesScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~NotesScreen() override;

    static constexpr int kShownPages = 5;
    static inline const QString kNoPages = QStringLiteral("Sin páginas guardadas — elige una plantilla abajo.");

    // The templates a filter offers.
    static QList<NoteTemplate> templatesFor(NotesFilter filter);
    // Where a listed page opens: the reflection page for the reflection ("onboarding"), else
    // the canvas editor with its type and id.
    static QString pageLocation(const QString& pageType, const QString& id);
    static QString templateLocation(const QString& pageType);

    NotesFilter filter() const { return filter_; }
    void selectFilter(NotesFilter filter);

    ScriptHeading* heading() const { return heading_; }
    const QList<PastelChip*>& chips() const { return chips_; }
    // The page cards and template tiles now shown.
    const QList<GlassCard*>& pageCards() const { return pageCards_; }
    const QList<GlassCard*>& templateTiles() const { return templateTiles_; }
    QStringList pageTitles() const;
    // The section's text line ("Sin páginas…", the reflection card's text, the drawing line),
    // empty when the section shows pages.
    QString sectionText() const;
    bool isWatchingPages() const { return bool(pages_); }
    bool hasPages() const { return pages_ && pages_->hasValue(); }

private:
    void rebuildSection();
    void rebuildTemplates();
    void showPages(const std::vector<NotesPageItem>& rows);
    void open(const QString& location, bool push);
    GlassCard* textCard(const QString& icon, const QColor& color, const QString& text, std::function<void()> onTap);

    platform::ProviderContainer& container_;
    NotesFilter filter_ = NotesFilter::recientes;
    ScriptHeading* heading_ = nullptr;
    QList<PastelChip*> chips_;
    QWidget* section_ = nullptr;
    QVBoxLayout* sectionLayout_ = nullptr;
    ThemedLabel* sectionText_ = nullptr;
    QWidget* templatesBox_ = nullptr;
    platform::ui::AspectGridLayout* templates_ = nullptr;
    QList<GlassCard*> pageCards_;
    QList<GlassCard*> templateTiles_;
    std::shared_ptr<platform::sql::LiveQuery<NotesPageItem>> pages_;
};

}  // namespace plenora
