#pragma once

#include "data/repositories/onboarding_reflection.h"
#include "platform/state/provider.h"
#include "core/theme/app_colors.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace plenora {

class GlassCard;
class PastelChip;
class ProgressSpinner;
class ThemedLabel;

// One focus of the day: its text and its chip colour.
struct FocusChoice {
    QString focus;
    QColor color;
};

// The focus choices, in chip order: "Intención", "Gratitud", "Energía", "Descanso".
const std::array<FocusChoice, 4>& focusChoices();

// "Comienza por ti": the quote of the day, the day's four journal questions with a field each,
// the focus of the day, and the save of all of it as the user's one reflection. The stored
// reflection is copied into the fields once, when it first arrives; later values do not touch
// what the user is writing.
class OnboardingScreen : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~OnboardingScreen() override;

    // The prompts shown when the day's prompts could not be had: the first four of the list.
    static QStringList fallbackPrompts();

    // Copies a reflection into the focus and the fields, the first time only.
    void applyReflection(const OnboardingReflection& reflection);
    // Makes a focus the chosen one.
    void selectFocus(const QString& focus);
    // Stores the focus and the four answers (trimmed), then confirms with "Reflexión guardada".
    QCoro::Task<void> save();

    QString focus() const { return focus_; }
    bool isApplied() const { return applied_; }
    bool isSaving() const { return saving_; }
    bool isLoading() const;
    // Whether the focus or an answer differs from the stored reflection (what the window's
    // close asks about).
    bool hasUnsavedWork() const;
    const std::array<QPlainTextEdit*, 4>& answerFields() const { return answers_; }

    // What the body shows now (empty while loading).
    QStringList shownPrompts() const { return shownPrompts_; }
    std::optional<QString> shownQuote() const { return shownQuote_; }
    ThemedLabel* quoteLabel() const { return quoteLabel_; }
    const QList<PastelChip*>& focusChips() const { return chips_; }
    QPushButton* saveButton() const { return save_; }
    GlassCard* calendarCard() const { return calendarCard_; }
    ProgressSpinner* spinner() const { return spinner_; }

private:
    void buildContent(Brightness brightness, const QStringList& prompts, const std::optional<QString>& quote);
    void showPrompts();
    void refreshChips();
    void refreshSaveButton();

    platform::ProviderContainer& container_;
    QString focus_ = QStringLiteral("Intención");
    std::array<QPlainTextEdit*, 4> answers_{};
    // The reflection as stored: first read, or last saved from here.
    std::optional<OnboardingReflection> saved_;
    bool applied_ = false;
    bool saving_ = false;
    bool built_ = false;

    QStackedWidget* stack_;
    ProgressSpinner* spinner_;
    QWidget* body_ = nullptr;
    QStringList shownPrompts_;
    std::optional<QString> shownQuote_;
    ThemedLabel* quoteLabel_ = nullptr;
    QList<PastelChip*> chips_;
    QPushButton* save_ = nullptr;
    GlassCard* calendarCard_ = nullptr;
};

}  // namespace plenora
