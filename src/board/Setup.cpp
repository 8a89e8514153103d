// The set-up of an exercise: the board reset, the pairs drawn and read, the
// partners arranged; and the settings panels that start a new one.
#include "board/frmPlonkies.h"
#include "toolkit/Buttons.h"
#include "toolkit/Directories.h"
#include "toolkit/Errors.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Logging.h"
#include "toolkit/Shape.h"
#include "toolkit/Speech.h"

#include <utility>

using namespace toolkit;

void frmPlonkies::Form_Load()
{
    TitelInstellen();
    OgenInstellen();

    // The pairs file is checked before the board changes, so a bad file is
    // told at once and not only when an unlucky draw reaches its bad line.
    if (!readPairsFile())
        return;

    lblTotaal->setCaption(QString());
    imgGoed->hide();
    cmdOpnieuw->hide();
    imgDrag->clearPicture();
    txtTotaal = QStringLiteral("0");
    txtKeuze = QStringLiteral("0");
    txtKeuze2 = QStringLiteral("0");
    // Nothing is in hand in a new exercise; the keyboard starts at the top card.
    putDownCard();
    markCard(0);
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
    if (!SchikDoelen())
        return;
    if (lcData().isInfoEnabled()) {
        QStringList cards, partners;
        for (int k = 0; k < 4; ++k) {
            cards << imgBeeld1[k]->picture().path();
            partners << imgBeeld3[k]->picture().path();
        }
        qCInfo(lcData).noquote() << "dealt from" << m_parenSource << "cards:" << cards.join(QLatin1Char(','))
                                 << "partners:" << partners.join(QLatin1Char(','));
    }
    m_dealtBefore = true;
    // Told after the set-up, which no other event may interrupt.
    const QStringList problems = std::exchange(m_problems, {});
    for (const QString &problem : problems)
        reportProblem(problem);
}

bool frmPlonkies::readPairsFile()
{
    m_parenPath = Directories::findDataFile(QStringLiteral("\\Data\\plonkies.txt"));
    PairsFile fresh;
    QString error;
    if (fresh.read(m_parenPath, niveau(), &error)) {
        m_paren = fresh;
        m_parenSource = m_parenPath;
        return true;
    }
    // Without a first good reading there is nothing to play.
    if (!m_dealtBefore) {
        reportFatal(error);
        return false;
    }
    // The file broke during play (edited, or a level it doesn't serve): the
    // child plays on from the last good reading, at a level it serves.
    const int wanted = niveau();
    const int other = wanted == 1 ? 2 : 1;
    int level = wanted;
    if (fresh.serves(other)) {
        m_paren = fresh;
        m_parenSource = m_parenPath;
        level = other;
    } else if (!m_paren.serves(wanted)) {
        level = m_paren.level();
    }
    m_paren.setLevel(level);
    if (level != wanted) {
        (level == 1 ? optNiveau1 : optNiveau2)->setChecked(true);
        error += QStringLiteral("\n\nPlonkies speelt verder op %1.")
                     .arg(level == 1 ? QStringLiteral("niveau 1 (gemakkelijk)") : QStringLiteral("niveau 2 (moeilijker)"));
    } else {
        error += QStringLiteral("\n\nPlonkies speelt verder met de paren van daarvoor.");
    }
    tellOnce(error);
    return true;
}

void frmPlonkies::tellOnce(const QString &message)
{
    if (m_toldProblems.contains(message))
        return;
    m_toldProblems.insert(message);
    m_problems << message;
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
    const QString path = Directories::findPicture(m_parenSource, field);
    QString reason;
    *picture = Picture::load(path, &reason);
    if (!picture->isNull()) {
        m_goodPictures.insert(path, *picture);
        return true;
    }
    const QString message = QStringLiteral("Plonkies kan een afbeelding uit het bestand met de paren niet laden.\n\n"
                               "Bestand met de paren: %1\nRegel %2, niveau %3: %4\n\n(%5)")
                    .arg(m_parenPath)
                    .arg(lineNumber)
                    .arg(niveau())
                    .arg(path, reason);
    if (!m_dealtBefore) {
        reportFatal(message);
        return false;
    }
    // Broken during play: the last good reading of this picture, if any.
    *picture = m_goodPictures.value(path);
    tellOnce(message + (picture->isNull() ? QStringLiteral("\n\nPlonkies speelt verder zonder deze afbeelding.")
                                          : QStringLiteral("\n\nPlonkies speelt verder met de vorige afbeelding.")));
    return true;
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
