#pragma once
#include <QObject>
#include <QString>
#include <memory>

class frmPlonkies;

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

private:
    std::unique_ptr<frmPlonkies> m_hoofdvenster;
};
