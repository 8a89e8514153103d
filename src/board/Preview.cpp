/*
 * Opens a game board on one pairs file in a window of its own. The board is built while fatal
 * errors are collected instead of acted on; only if none came is it sized to the screen, centred
 * on the parent's window and shown.
 */
#include "board/Preview.h"
#include "board/frmPlonkies.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/platform/Errors.h"

#include <QGuiApplication>
#include <QScreen>

using namespace pairs;

namespace board {

using namespace toolkit;

void frmPlonkies::setUpPreview()
{
    for (QWidget *control : std::initializer_list<QWidget *>{m_ui.shp1, m_ui.imgInfo, m_ui.imgMuziek, m_ui.imgMuziek2,
                                                             m_ui.imgHelp, m_ui.imgInstellen, m_ui.imgSluiten})
        control->hide();
    // The window manager's title is the preview's own.
    m_ui.tmrTitel->setEnabled(false);
    setCaption(QStringLiteral("Plonkies – probeer"));
}

QWidget *Preview::open(const QString &pairsFile, int level, QWidget *parent)
{
    StoredSettings settings;
    settings.level = level == 2 ? 2 : 1;
    settings.sound = true;
    // The game's fatal errors end the game; here the editor goes on.
    QStringList fatal;
    // The handler holds a reference to the local list, so the previous one must be back before
    // this function returns. Only errors raised during construction are collected.
    const FatalHandler previous = setFatalHandler([&fatal](const QString &message) { fatal << message; });
    auto *board = new frmPlonkies(settings, pairsFile);
    setFatalHandler(previous);
    if (!fatal.isEmpty()) {
        delete board;
        reportProblem(fatal.join(QStringLiteral("\n\n")));
        return nullptr;
    }
    board->setDeleteOnClose(true);
    // Passing the flags on keeps the board a separate window; setParent without them would embed
    // it in the editor.
    if (parent)
        board->setParent(parent->window(), board->windowFlags());
    // The board as designed when it fits, else as large as fits, with room
    // for the frame and a panel.
    const QSize designed(qRound(frmPlonkies::BoardWidth / TwipsPerPixel),
                         qRound(frmPlonkies::BoardHeight / TwipsPerPixel));
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), designed);
    const QSize room = area.size() - QSize(40, 80);
    QSize size = designed;
    // Shrinks by the tighter side: a design of 1000 by 700 in a room of 800 by 600 becomes 800 by
    // 560.
    if (size.width() > room.width() || size.height() > room.height())
        size = designed.scaled(room, Qt::KeepAspectRatio);
    board->resize(size);
    const QPoint centre = parent ? parent->window()->frameGeometry().center() : area.center();
    QRect placed(QPoint(), size);
    placed.moveCenter(centre);
    // Keeps the window on the screen when the parent is near an edge. qMax stops the upper bound
    // from falling below the lower, which qBound does not allow.
    board->move(qBound(area.left(), placed.left(), qMax(area.left(), area.right() - size.width())),
                qBound(area.top(), placed.top(), qMax(area.top(), area.bottom() - size.height())));
    board->show();
    board->raise();
    board->activateWindow();
    return board;
}

} // namespace board
