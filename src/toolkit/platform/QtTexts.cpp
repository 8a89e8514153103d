/*
 * Loads Qt's Dutch translation and installs it in the running application. Two statics carry the
 * outcome from call to call: the installed translator and whether the failure was logged.
 */
#include "toolkit/platform/QtTexts.h"
#include "toolkit/platform/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <utility>

namespace toolkit {

bool useDutchQtTexts()
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Once an application: a second window or test asks again, and a missing file is told once.
    static QPointer<QTranslator> translator;
    static bool told = false;
    if (translator)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Owned by the application; when that goes, the QPointer turns null and a later call loads
    // anew.
    auto *dutch = new QTranslator(app);
    if (!dutch->load(QStringLiteral("qtbase_nl"), folder)) {
        delete dutch;
        // The first failure gets false here and warns; later ones try the load again but return
        // silently.
        if (std::exchange(told, true))
            return false;
        qCWarning(lcTexts,
                  "Qt's Dutch texts (qtbase_nl.qm) are not in %s: the dialogs' own buttons stay "
                  "English. Debian's package qt6-translations-l10n has them.",
                  qPrintable(QDir::toNativeSeparators(folder)));
        return false;
    }
    QCoreApplication::installTranslator(dutch);
    translator = dutch;
    return true;
}

} // namespace toolkit
