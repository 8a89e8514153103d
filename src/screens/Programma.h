#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class frmPlonkies;
namespace toolkit {
class Form;
}

// What lives for the whole run: the player's name and the main window.
class Programma : public QObject
{
    Q_OBJECT
public:
    Programma();
    ~Programma() override;

    // The player's name: empty until the start-up sets it, then never changed.
    QString Naam;

    // Where the background music starts; until it exists, this readies the
    // audio device so the first sound effect plays without delay.
    void startMusicHost();
    // Creates the main window with its first exercise and shows it.
    frmPlonkies *openMainWindow();
    frmPlonkies *hoofdvenster() const { return m_hoofdvenster.get(); }

    // The help windows that are open. A help window joins when it opens and
    // leaves when it is destroyed, so the closing sequence reaches them all.
    void addHelpWindow(toolkit::Form *window);
    QList<toolkit::Form *> helpWindows() const;

private:
    std::unique_ptr<frmPlonkies> m_hoofdvenster;
    QList<QPointer<toolkit::Form>> m_helpWindows;
};
