/*
 * Checks that building a PlenoraApp makes Qt's built-in widgets show Spanish text while the
 * default QLocale still formats numbers with a comma group separator and a decimal point.
 * menuTexts reads a QLineEdit's standard context menu, and a QDialogButtonBox supplies the Cancel
 * text. The test then destroys the app, builds a second one on a fresh container, and checks that
 * the number of QTranslator children on the application has not changed.
 */
#include "ux_fixture.h"

#include "app.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include <memory>

namespace plenora::test {
namespace {

QStringList menuTexts(QLineEdit& field)
{
    // The standard context menu belongs to the caller, so unique_ptr deletes it when the function
    // returns.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) {
            // Drops mnemonic ampersands and any tab-separated shortcut, so "&Deshacer\tCtrl+Z"
            // becomes "Deshacer".
            texts.append(a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        }
    }
    return texts;
}

TEST_F(RepositoryTest, QtsOwnMenusAndButtonsSpeakSpanishWhileNumbersKeepThePoint)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    auto app = std::make_unique<PlenoraApp>(std::move(container));
    QLineEdit field;
    field.setText(QStringLiteral("hola"));
    const QStringList texts = menuTexts(field);
    EXPECT_TRUE(texts.contains(QStringLiteral("Deshacer"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Pegar"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Seleccionar todo"))) << texts.join(u',').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Undo")));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    // 1234.5 must print as "1,234.5", so the Spanish interface texts come without Spanish number
    // formatting.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
    // A second app installs no second catalogue.
    const int before = int(QCoreApplication::instance()->findChildren<QTranslator*>().size());
    app.reset();
    // The first container was moved into the first app, so a new one with the same database
    // override and guest state is needed for the second app.
    container = std::make_unique<platform::ProviderContainer>();
    AppDatabase* db = database.get();
    container->overrideProvider(databaseProvider, [db](platform::Ref&) { return db; });
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    app = std::make_unique<PlenoraApp>(std::move(container));
    EXPECT_EQ(int(QCoreApplication::instance()->findChildren<QTranslator*>().size()), before);
    app.reset();
}

}  // namespace
}  // namespace plenora::test
