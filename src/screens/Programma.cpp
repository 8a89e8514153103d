#include "screens/Programma.h"
#include "board/frmPlonkies.h"
#include "toolkit/Form.h"
#include "toolkit/SoundEffects.h"

#include <QCoreApplication>

Programma::Programma() = default;
Programma::~Programma() = default;

void Programma::startMusicHost()
{
    toolkit::SoundEffects::instance().open();
}

frmPlonkies *Programma::openMainWindow()
{
    if (m_hoofdvenster)
        return m_hoofdvenster.get();
    m_hoofdvenster = std::make_unique<frmPlonkies>();
    // Until the end screen exists, the window manager's close button ends the game.
    connect(m_hoofdvenster.get(), &frmPlonkies::exitRequested, qApp, &QCoreApplication::quit);
    m_hoofdvenster->showBoard();
    return m_hoofdvenster.get();
}

void Programma::addHelpWindow(toolkit::Form *window)
{
    m_helpWindows.append(window);
}

QList<toolkit::Form *> Programma::helpWindows() const
{
    QList<toolkit::Form *> open;
    for (const QPointer<toolkit::Form> &window : m_helpWindows) {
        if (window)
            open.append(window.data());
    }
    return open;
}
