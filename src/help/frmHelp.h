#pragma once
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/Form.h"

#include <QStringList>
#include <QVector>

namespace toolkit {
class CommandButton;
class PictureBox;
class Timer;
} // namespace toolkit

namespace help {

// A help window: the lines of the help text rise through a box over a
// blue-to-black background, fading as they rise. Every window has its own
// lines, surfaces and offset, and every pass reads the help file again.
class frmHelp : public toolkit::Form
{
    Q_OBJECT
public:
    frmHelp();
    ~frmHelp() override;

    static constexpr int MaxRegels = 3000;
    static QString helpFilePath();
    // What the box shows when the help file is missing, is no ordinary file,
    // or holds no text as the window opens.
    static const QString OntbrekendeTekst;
    static const QString OngewoneTekst;
    static const QString LegeTekst;

    // The set-up. Returns false, with the line to show in *nothing, when the
    // help file can't be read or holds no text; the rest is then skipped.
    bool Form_Load(QString *nothing);
    // Paints the blue-to-black background into the surface, in its own unit.
    void TekenVerloop(toolkit::DrawingSurface &surface);
    // The frame step.
    void tmrVeld_Timer();
    void cmdEinde_Click();
    // Stops the scroller, then closes the window; it is deleted from the event loop.
    void closeForm() override;
    // The window manager's close button does what "Sluiten" does.
    void closeButtonPressed() override;

    // The colour of a line whose top stands y pixels below the top of the box.
    static QColor textColourFor(double y);

    toolkit::PictureBox *picEinde;
    toolkit::PictureBox *picBuffer;
    toolkit::PictureBox *picBackBuffer;
    toolkit::CommandButton *cmdEinde;
    toolkit::Timer *tmrVeld;

    // Regels[i - 1] holds line i of the help text.
    QStringList Regels;
    qint16 AantalRegels = 0;
    // Where the text block stands below the top of the box, in pixels.
    qint32 Verschuiving = 0;

private:
    void createLayout();
    bool readHelpFile(QStringList *lines, QString *nothing) const;
    // The set-up from the offset on: background, timer, button.
    void startScroller();
    void drawLine(int i, double y);

    // Each line's width, measured once per set-up when the line first shows;
    // of a line far wider than the box, also the part that can show.
    struct Maat
    {
        double breedte = -1;
        bool deel = false;
        toolkit::DrawingSurface::TextPart zichtbaar{0, 0, 0};
    };
    void measureLine(const QString &regel, Maat *maat) const;
    QVector<Maat> m_maten;
};

} // namespace help
