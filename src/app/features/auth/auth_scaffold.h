#pragma once

#include "shared/widgets/marble_background.h"
#include "platform/state/provider.h"

#include <QString>

#include <functional>

class QPushButton;
class QScrollArea;

namespace plenora {

class GlassCard;
class ThemedLabel;

// The frame of the sign-in pages over the marble: a centred, scrollable column at most 420 wide
// with 16 of space around it holding the title (large display style, entering with a fade and a
// short slide up), the subtitle, the content in a blurred glass card (corners and padding of 24)
// and the footer.
class AuthScaffold : public MarbleBackground {
    Q_OBJECT
public:
    AuthScaffold(const QString& title, const QString& subtitle, QWidget* content, QWidget* footer,
                 QWidget* parent = nullptr);

    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* subtitleLabel() const { return subtitle_; }
    GlassCard* card() const { return card_; }
    QWidget* content() const { return content_; }
    QWidget* footer() const { return footer_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // Gives the page its back keys (Escape, Alt+Left, the mouse's back button), doing `back`.
    void setBackAction(std::function<void()> back);

    // Moves to a path through the window's navigator, or the container's router without one.
    static void goTo(const QWidget* from, platform::ProviderContainer& container, const QString& path);
    // The pages' parts: a text button, and a red error text (plain text, wrapped).
    static QPushButton* textButton(const QString& label);
    static ThemedLabel* errorLabel(Qt::Alignment alignment = Qt::AlignLeft);
    // An error text in a box with 12 of space below it (the box is what the page hides).
    static QWidget* errorBox(ThemedLabel** label);

    // Fills a page with its frame, whose footer is one text button (named linkName) that goes
    // to path; the page's back keys press that button too.
    static AuthScaffold* withLinkFooter(QWidget* page, platform::ProviderContainer& container, const QString& title,
                                        const QString& subtitle, QWidget* content, const QString& linkLabel,
                                        const QString& linkName, const QString& path);

    static constexpr int kMaxWidth = 420;
    static constexpr int kPadding = 16;
    static constexpr double kCardRadius = 24;

private:
    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    GlassCard* card_;
    QWidget* content_;
    QWidget* footer_;
    QScrollArea* scroll_;
};

}  // namespace plenora
