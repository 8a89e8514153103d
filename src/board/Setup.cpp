// The set-up of an exercise: the board reset, the pairs drawn and read, the
// partners arranged; and the settings panels that start a new one.
#include "board/frmPlonkies.h"
#include "toolkit/Buttons.h"
#include "toolkit/Directories.h"
#include "toolkit/Errors.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Shape.h"
#include "toolkit/Speech.h"

using namespace toolkit;

void frmPlonkies::Form_Load()
{
    TitelInstellen();
    OgenInstellen();

    // The pairs file is checked before the board changes, so a bad file is
    // told at once and not only when an unlucky draw reaches its bad line.
    m_parenPath = Directories::findDataFile(QStringLiteral("\\Data\\plonkies.txt"));
    QString error;
    if (!m_paren.read(m_parenPath, niveau(), &error)) {
        reportFatal(error);
        return;
    }

    lblTotaal->setCaption(QString());
    imgGoed->hide();
    cmdOpnieuw->hide();
    imgDrag->clearPicture();
    txtTotaal = QStringLiteral("0");
    txtKeuze = QStringLiteral("0");
    txtKeuze2 = QStringLiteral("0");
    const bool level1 = niveau() == 1;
    for (int i = 0; i < 4; ++i) {
        imgBeeld2[i]->clearPicture();
        lblBeeld2[i]->hide();
        shpPunt[i]->show();
        txtBeeld1[i] = QStringLiteral("0");
        if (level1) {
            lblBeeld3[i]->setTop(2040);
            lblBeeld2[i]->setTop(6360);
        }
    }
    if (!level1) {
        const double partnerTops[4] = {1680, 2040, 1680, 2040};
        const double cardNameTops[4] = {6360, 6720, 6360, 6720};
        for (int i = 0; i < 4; ++i) {
            lblBeeld3[i]->setTop(partnerTops[i]);
            lblBeeld2[i]->setTop(cardNameTops[i]);
        }
    }

    KiesReeks();
    for (int k = 0; k < 4; ++k) {
        if (!LaadKaart(k))
            return;
    }
    SchikDoelen();
}

void frmPlonkies::KiesReeks()
{
    Reeks = random().draw(6);
    Omkeer = random().draw(2);
}

bool frmPlonkies::LaadKaart(int k)
{
    const int line = Reeks + 3 * k;
    const PairsFile::Pair pair = m_paren.pair(line);
    const PairsFile::Member &bron = Omkeer == 1 ? pair.a : pair.b;
    const PairsFile::Member &partner = Omkeer == 1 ? pair.b : pair.a;
    BronBeeld[k] = bron.picture;
    PartnerBeeld[k] = partner.picture;
    BronNaam[k] = bron.name;
    PartnerNaam[k] = partner.name;

    Picture picture;
    if (!loadPairPicture(BronBeeld[k], line, &picture))
        return false;
    imgBeeld1[k]->setPicture(picture);
    return true;
}

bool frmPlonkies::SchikDoelen()
{
    // For each arrangement, the slot whose pair fills columns 0 to 3.
    static constexpr int Slots[4][4] = {{1, 3, 0, 2}, {2, 0, 3, 1}, {3, 0, 2, 1}, {1, 0, 3, 2}};
    Schikking = random().draw(4);
    const int *slot = Slots[Schikking - 1];

    for (int j = 0; j < 4; ++j) {
        Picture picture;
        if (!loadPairPicture(PartnerBeeld[slot[j]], Reeks + 3 * slot[j], &picture))
            return false;
        imgBeeld3[j]->setPicture(picture);
    }
    for (int j = 0; j < 4; ++j)
        lblBeeld2[j]->setCaption(BronNaam[slot[j]]);
    for (int j = 0; j < 4; ++j)
        imgBeeld2[j]->setTag(QString::number(slot[j] + 1));
    for (int j = 0; j < 4; ++j)
        lblBeeld3[j]->setCaption(PartnerNaam[slot[j]]);
    return true;
}

bool frmPlonkies::loadPairPicture(const QString &field, int lineNumber, Picture *picture)
{
    const QString path = Directories::programPath(field);
    QString reason;
    *picture = Picture::load(path, &reason);
    if (!picture->isNull())
        return true;
    reportFatal(QStringLiteral("Plonkies kan een afbeelding uit het bestand met de paren niet laden.\n\n"
                               "Bestand met de paren: %1\nRegel %2, niveau %3: %4\n\n(%5)")
                    .arg(m_parenPath)
                    .arg(lineNumber)
                    .arg(niveau())
                    .arg(path, reason));
    return false;
}

void frmPlonkies::imgInstellen_Click()
{
    fraInstellen->show();
    fraInstellen2->show();
}

void frmPlonkies::cmdInstellen_Click()
{
    fraInstellen->hide();
    fraInstellen2->hide();
    Speech::instance().stop();
    Form_Load();
}
