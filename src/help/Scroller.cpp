// The help window's scroller: its background and its frame step.
#include "help/frmHelp.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Timer.h"

#include <algorithm>
#include <cmath>

namespace help {

using namespace toolkit;

namespace {
int colourComponent(double value)
{
    return std::clamp(int(std::nearbyint(value)), 0, 255);
}
} // namespace

void frmHelp::TekenVerloop(DrawingSurface &surface)
{
    const qint16 width = qint16(std::nearbyint(surface.scaleWidth()));
    const qint16 height = qint16(std::nearbyint(surface.scaleHeight()));
    if (height <= 0)
        return;
    float blauw = 255;
    const float stap = -1275.0f / height;
    // Bands of 6 overlapping by 1, each a little darker than the one above.
    for (int y = 0; y <= height; y += 5) {
        surface.fillBox(-1, y - 1, width, y + 5, QColor(0, 0, colourComponent(blauw)));
        blauw += stap;
    }
}

QColor frmHelp::textColourFor(double y)
{
    if (y >= 245)
        return Qt::white;
    if (y > 30) {
        const int rg = colourComponent(255.0 / 235.0 * y);
        return QColor(rg, rg, colourComponent(255.0 / 25.0 * y));
    }
    return Qt::black;
}

void frmHelp::tmrVeld_Timer()
{
    DrawingSurface &buffer = *picBuffer->surface();
    buffer.copyBlock(0, 0, buffer.pixelWidth(), buffer.pixelHeight(), *picBackBuffer->surface(), 0, 0);

    const int aantal = AantalRegels;
    const double afstand = buffer.fontSize() + 6; // F x i + 6 x i
    const double hoogte = buffer.scaleHeight();
    // Only the lines that reach into the box are drawn. The margin keeps
    // glyphs that stand out of their line's height.
    const double marge = buffer.lineHeightPixels();
    const int eerste = std::max(1, int(std::floor((-2 * marge - Verschuiving) / afstand)));
    const int laatste = std::min(aantal, int(std::ceil((hoogte + marge - Verschuiving) / afstand)));
    for (int i = eerste; i <= laatste; ++i)
        drawLine(i, afstand * i + Verschuiving);

    // The pass ends once the top of the last line stands above -25.
    if (aantal >= 1 && afstand * aantal + Verschuiving < -25) {
        tmrVeld->setEnabled(false);
        QString nothing;
        Form_Load(&nothing);
        cmdEinde->show();
    }

    DrawingSurface &box = *picEinde->surface();
    box.copyBlock(0, 0, buffer.pixelWidth(), buffer.pixelHeight(), buffer, 0, 0);
    picEinde->refresh();
    Verschuiving -= 1;
}

void frmHelp::drawLine(int i, double y)
{
    if (i > Regels.size() || i > m_maten.size())
        return;
    DrawingSurface &buffer = *picBuffer->surface();
    const QString &regel = Regels.at(i - 1);
    Maat &maat = m_maten[i - 1];
    if (maat.breedte < 0)
        measureLine(regel, &maat);
    const double links = buffer.scaleWidth() / 2 - maat.breedte / 2;
    buffer.setForeColor(textColourFor(y));
    if (maat.deel)
        buffer.drawTextPart(links, y, regel, maat.zichtbaar);
    else
        buffer.drawText(links, y, regel);
}

void frmHelp::measureLine(const QString &regel, Maat *maat) const
{
    const DrawingSurface &buffer = *picBuffer->surface();
    maat->breedte = buffer.textWidth(regel);
    const double box = buffer.scaleWidth();
    // Laying out a line of thousands of characters in every frame would eat
    // the processor; of such a line only the middle can show.
    maat->deel = maat->breedte > 4 * box;
    if (maat->deel) {
        const double links = box / 2 - maat->breedte / 2;
        const double marge = 4 * buffer.lineHeightPixels();
        maat->zichtbaar = buffer.textPart(regel, -links - marge, -links + box + marge);
    }
}

} // namespace help
