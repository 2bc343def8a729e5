#pragma once

#include "database_problem_screen.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace plenora {

class AppDatabase;
class ThemeController;

// The root view: the themed frame around the router. It owns the state container for the
// whole run. When the data file cannot be opened or read, the router makes way for the screen
// that says so, until a new attempt opens the file.
class PlenoraApp : public QWidget {
    Q_OBJECT

public:
    explicit PlenoraApp(std::unique_ptr<platform::ProviderContainer> container, QWidget* parent = nullptr);
    ~PlenoraApp() override;

    platform::ProviderContainer& container() const { return *container_; }
    // The screen about the data file, while it is shown.
    DatabaseProblemScreen* databaseProblem() const { return problem_; }

    // Tries the data file again (the screen's button).
    QCoro::Task<void> retryDatabase();

private:
    void watchDatabase(AppDatabase* db);
    void showPages();
    void showDatabaseProblem();
    // Shows the notices no page has taken, unless a sign-in page (which takes them) is up.
    void showNotices();

    std::unique_ptr<platform::ProviderContainer> container_;
    QWidget* router_ = nullptr;
    QPointer<DatabaseProblemScreen> problem_;
    bool retrying_ = false;
};

}  // namespace plenora
