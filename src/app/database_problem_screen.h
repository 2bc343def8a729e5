#pragma once

#include "data/database_problem.h"
#include "shared/widgets/marble_background.h"

class QScrollArea;

namespace plenora {

class AuthPrimaryButton;
class ThemedLabel;

// The whole window when the data file cannot be opened or read: where the file is, what is
// wrong with it, what the user can do, and a button to try again. Nothing else is shown, so no
// page can look as if there were no data.
class DatabaseProblemScreen : public MarbleBackground {
    Q_OBJECT
public:
    explicit DatabaseProblemScreen(QWidget* parent = nullptr);

    void present(const DatabaseProblem& problem);
    // While a new attempt runs the button turns and cannot be pressed again.
    void setRetrying(bool retrying);

    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* pathLabel() const { return path_; }
    ThemedLabel* causeLabel() const { return cause_; }
    ThemedLabel* adviceLabel() const { return advice_; }
    ThemedLabel* detailLabel() const { return detail_; }
    // "Plenora no ha escrito nada en el archivo.", shown only while that is known to be true.
    ThemedLabel* untouchedLabel() const { return untouched_; }
    AuthPrimaryButton* retryButton() const { return retry_; }

    static constexpr int kMaxWidth = 560;

signals:
    void retryRequested();

private:
    ThemedLabel* title_;
    ThemedLabel* path_;
    ThemedLabel* cause_;
    ThemedLabel* advice_;
    ThemedLabel* detail_;
    ThemedLabel* untouched_;
    AuthPrimaryButton* retry_;
    // An earlier attempt of this run changed the file: no later one can say it is untouched.
    bool everChanged_ = false;
};

}  // namespace plenora
