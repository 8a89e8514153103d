#include "toolkit/platform/Dialogs.h"
#include "toolkit/platform/WindowManager.h"

#include <QInputDialog>

namespace toolkit {

QString askText(QWidget *parent, const QString &title, const QString &prompt)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuleren"));
    // A prompt minimised for good would leave the board waiting for it.
    windowmanager::withoutMinimiseButton(&dialog);
    if (parent)
        windowmanager::waitUntilShown(parent->window());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

} // namespace toolkit
