/*
 * Sets the application's identity, the French default locale and Qt's French base translations,
 * and stops exceptions thrown by event handlers from leaving notify.
 */
#include "platform/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Castorbleu"));
    setApplicationName(QStringLiteral("Pastelmoirine"));
    setApplicationVersion(QStringLiteral(PM_VERSION));
    setAttribute(Qt::AA_DontUseNativeDialogs);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    auto *translator = new QTranslator(this);
    // If the translation file is not found, no translator is installed and Qt's own texts stay
    // untranslated.
    if (translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        return false;
    }
}
