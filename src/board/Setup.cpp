// The set-up of an exercise: the board reset, the pairs drawn and read, the
// partners arranged; and the settings panels that start a new one.
#include "board/frmPlonkies.h"
#include "pairs/PairsReader.h"
#include "pairs/ThemeCheck.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"
#include "toolkit/platform/Errors.h"
#include "toolkit/platform/Logging.h"

#include <QCheckBox>
#include <QRadioButton>
#include <utility>

using namespace pairs;

namespace board {

using namespace toolkit;

void frmPlonkies::Form_Load()
{
    // The big board, like the level, waits for a new exercise. A preview
    // always fits its window.
    const bool fit = m_ui.chkGrootBord->isChecked() || isPreview();
    setLayoutFit(fit ? std::optional(QSizeF(BoardWidth, BoardHeight)) : std::nullopt);
    m_titel.TitelInstellen();
    m_ogen->OgenInstellen();
    // A resting pupil timer ticks again, so the pupils take their new places.
    if (m_ui.tmrOgen1->isEnabled())
        m_ui.tmrOgen1->setEnabled(true);

    // The pairs file is checked before the board changes, so a bad file is
    // told at once and not only when an unlucky draw reaches its bad line.
    if (!readPairsFile())
        return;
    // The theme's own pronunciation table lies beside its pairs.
    if (m_audio)
        m_audio->setPlayedPairsFile(m_dealer.source());
    m_standIns.newRound();

    m_ui.lblTotaal->setCaption(QString());
    m_ui.imgGoed->hide();
    m_ui.cmdOpnieuw->hide();
    m_ui.imgDrag->clearPicture();
    m_dealer.oefening().reset();
    // Nothing is in hand in a new exercise; the keyboard starts at the top card.
    putDownCard();
    markCard(0);
    const bool level1 = niveau() == 1;
    for (int i = 0; i < Cards; ++i) {
        m_ui.imgBeeld2[i]->clearPicture();
        m_ui.lblBeeld2[i]->hide();
        m_ui.shpPunt[i]->show();
        if (level1) {
            m_ui.lblBeeld3[i]->setTop(2040);
            m_ui.lblBeeld2[i]->setTop(6360);
        }
    }
    if (!level1) {
        const double partnerTops[Cards] = {1680, 2040, 1680, 2040};
        const double cardNameTops[Cards] = {6360, 6720, 6360, 6720};
        for (int i = 0; i < Cards; ++i) {
            m_ui.lblBeeld3[i]->setTop(partnerTops[i]);
            m_ui.lblBeeld2[i]->setTop(cardNameTops[i]);
        }
    }

    KiesReeks();
    for (int k = 0; k < Cards; ++k) {
        if (!LaadKaart(k))
            return;
    }
    if (!SchikDoelen())
        return;
    if (lcData().isInfoEnabled()) {
        QStringList cards, partners;
        for (int k = 0; k < Cards; ++k) {
            cards << m_ui.imgBeeld1[k]->picture().path();
            partners << m_ui.imgBeeld3[k]->picture().path();
        }
        qCInfo(lcData).noquote() << "dealt from" << m_dealer.source() << "cards:" << cards.join(QLatin1Char(','))
                                 << "partners:" << partners.join(QLatin1Char(','));
    }
    m_dealer.dealt();
    // Switches start over the new round's cards.
    followBoard(true);
    // Told after the set-up, which no other event may interrupt, and in one
    // message: a box per picture would make a child click through four.
    const QStringList problems = m_dealer.takeProblems();
    if (!problems.isEmpty())
        reportProblem(problems.join(QStringLiteral("\n\n")));
}

bool frmPlonkies::readPairsFile()
{
    const int wanted = niveau();
    spel::Dealer::Ask ask;
    ask.pairsFile = chosenTheme().pairsFile;
    ask.level = wanted;
    if (!isPreview()) {
        const Theme fallback = Themes::defaultTheme();
        ask.fallbackFile = fallback.pairsFile;
        ask.fallbackName = fallback.name;
    }
    const spel::Dealer::Reading reading = m_dealer.read(ask);
    if (reading.fatal) {
        reportFatal(reading.fatalMessage);
        return false;
    }
    if (reading.fellBack) {
        m_keptTheme = m_ui.cboThema->currentId();
        const QSignalBlocker quiet(m_ui.cboThema);
        m_ui.cboThema->setCurrentIndex(0);
    }
    QRadioButton *played = reading.level == 1 ? m_ui.optNiveau1 : m_ui.optNiveau2;
    if (reading.level != wanted && m_dealer.dealtBefore()) {
        played->setChecked(true);
    } else if (reading.level != wanted) {
        // The start's own choice, not hers: the remembered level stays.
        m_keptLevel = wanted;
        const QSignalBlocker quiet1(m_ui.optNiveau1);
        const QSignalBlocker quiet2(m_ui.optNiveau2);
        played->setChecked(true);
    }
    return true;
}

void frmPlonkies::KiesReeks()
{
    m_dealer.KiesReeks();
}

bool frmPlonkies::LaadKaart(int k)
{
    const spel::Oefening::Kaart kaart = m_dealer.LaadKaart(k);
    Picture picture;
    if (!loadPairPicture(kaart.beeld, kaart.regel, &picture))
        return false;
    m_ui.imgBeeld1[k]->setPicture(picture);
    return true;
}

bool frmPlonkies::SchikDoelen()
{
    m_dealer.SchikDoelen();
    const spel::Oefening &oefening = m_dealer.oefening();
    for (int j = 0; j < Cards; ++j) {
        const int slot = oefening.slotInColumn(j);
        Picture picture;
        if (!loadPairPicture(oefening.PartnerBeeld(slot), oefening.regel(slot), &picture))
            return false;
        m_ui.imgBeeld3[j]->setPicture(picture);
    }
    for (int j = 0; j < Cards; ++j)
        m_ui.lblBeeld2[j]->setCaption(oefening.BronNaam(oefening.slotInColumn(j)));
    for (int j = 0; j < Cards; ++j)
        m_ui.imgBeeld2[j]->setTag(oefening.doelTag(j));
    for (int j = 0; j < Cards; ++j)
        m_ui.lblBeeld3[j]->setCaption(oefening.PartnerNaam(oefening.slotInColumn(j)));
    return true;
}

bool frmPlonkies::loadPairPicture(const QString &field, int lineNumber, Picture *picture)
{
    QString path, problem;
    // Decoded at the size of a card, not at a photo's own.
    *picture = loadPairsPicture(m_dealer.source(), field, &path, &problem, m_ui.imgBeeld1[0]->size());
    if (!picture->isNull()) {
        m_standIns.keep(path, *picture);
        return true;
    }
    // Broken during play: the last good reading of this picture, if any,
    // kept on for as long as it stands in for the broken file.
    *picture = m_standIns.find(path);
    const QString fatal = m_dealer.pictureFailed(lineNumber, problem, !picture->isNull());
    if (!fatal.isEmpty()) {
        reportFatal(fatal);
        return false;
    }
    if (!picture->isNull())
        m_standIns.keep(path, *picture);
    return true;
}

void frmPlonkies::listThemes(bool checked)
{
    m_themes = Themes::list();
    QList<ChoiceBox::Choice> choices;
    for (const Theme &theme : std::as_const(m_themes)) {
        ChoiceBox::Choice choice{theme.id, theme.name, theme.picture, QString()};
        if (checked) {
            // Told in the list before it is chosen, in words for the teacher;
            // the reason is the game's own message, over the name.
            const ThemeCheck check = ThemeCheck::of(theme.pairsFile);
            if (check.verdict == ThemeCheck::Verdict::Broken)
                choice.text += QStringLiteral(" (nog niet klaar)");
            else if (check.verdict == ThemeCheck::Verdict::OneLevel)
                choice.text += check.level == 1 ? QStringLiteral(" (alleen gemakkelijk)")
                                                : QStringLiteral(" (alleen moeilijker)");
            choice.toolTip = check.problem;
        }
        choices << choice;
    }
    m_ui.cboThema->setChoices(choices);
}

Theme frmPlonkies::chosenTheme() const
{
    if (isPreview())
        return Theme{QString(), QString(), m_previewPairs, QString()};
    // The first row is the default, which own pairs put down or taken away
    // since the list was made change.
    if (m_ui.cboThema->currentIndex() <= 0)
        return Themes::defaultTheme();
    return Themes::find(m_themes, m_ui.cboThema->currentId());
}

void frmPlonkies::imgInstellen_Click()
{
    // A theme a teacher saved since is there when the panel opens.
    if (!m_ui.fraInstellen->isVisible())
        listThemes(true);
    m_ui.fraMore->show();
    m_ui.fraInstellen->show();
    m_ui.fraInstellen2->show();
}

void frmPlonkies::cmdInstellen_Click()
{
    m_ui.fraMore->hide();
    m_ui.fraInstellen->hide();
    m_ui.fraInstellen2->hide();
    stopSpeaking();
    Form_Load();
}

void frmPlonkies::applySettings(const pairs::StoredSettings &settings)
{
    (settings.level == 2 ? m_ui.optNiveau2 : m_ui.optNiveau1)->setChecked(true);
    // In the computer corner the settings are the teacher's: no way in.
    if (settings.klasmodus)
        m_ui.imgInstellen->hide();
    // What the school fixed shows as it is and can't be changed.
    const auto fixed = [&settings](const char *key) { return settings.fixed.contains(QLatin1String(key)); };
    for (QWidget *level : {static_cast<QWidget *>(m_ui.optNiveau1), static_cast<QWidget *>(m_ui.optNiveau2)})
        level->setEnabled(!fixed("level"));
    m_ui.chkGeluid->setEnabled(!fixed("sound"));
    m_ui.chkGrootBord->setEnabled(!fixed("bigBoard"));
    m_ui.cboThema->setEnabled(!fixed("theme"));
    m_ui.imgMuziek->setEnabled(!fixed("music"));
    m_ui.imgMuziek2->setEnabled(!fixed("tune"));
    m_ui.cboSchakelaar->setEnabled(!fixed("switches"));
    m_ui.cboSnelheid->setEnabled(!fixed("scanTime"));
    m_ui.chkGeluid->setChecked(settings.sound);
    m_ui.chkGrootBord->setChecked(settings.bigBoard);
    m_ui.cboSchakelaar->setCurrentId(QString::number(settings.switches));
    m_ui.cboSnelheid->setCurrentId(QString::number(settings.scanMs));
    m_musicOn = settings.music;
    m_chosenTune = settings.tune;
    showMusicState();
    listThemes();
    // A theme that is gone leaves the default chosen.
    m_ui.cboThema->setCurrentId(settings.theme);
    // The panel shows the tune chosen last time; the host plays it at O.K.
    for (int i = 0; i < int(m_ui.optMuziek.size()); ++i) {
        if (!settings.tune.isEmpty() && m_ui.optMuziekTag[i] == settings.tune)
            m_ui.optMuziek[i]->setChecked(true);
    }
    // A choice of her own replaces what was kept; connected first, so the
    // settings then written hold it.
    connect(m_ui.optNiveau2, &QRadioButton::toggled, this, [this] { m_keptLevel = 0; });
    connect(m_ui.cboThema, &QComboBox::currentIndexChanged, this, [this] { m_keptTheme.clear(); });
    // Connected after, so taking the stored values writes nothing.
    connect(m_ui.optNiveau2, &QRadioButton::toggled, this, &frmPlonkies::settingsChanged);
    connect(m_ui.chkGeluid, &QCheckBox::toggled, this, &frmPlonkies::settingsChanged);
    connect(m_ui.chkGrootBord, &QCheckBox::toggled, this, &frmPlonkies::settingsChanged);
    connect(m_ui.cboThema, &QComboBox::currentIndexChanged, this, &frmPlonkies::settingsChanged);
    connect(m_ui.cboSchakelaar, &QComboBox::currentIndexChanged, this, &frmPlonkies::settingsChanged);
    connect(m_ui.cboSnelheid, &QComboBox::currentIndexChanged, this, &frmPlonkies::settingsChanged);
}

pairs::StoredSettings frmPlonkies::settings() const
{
    pairs::StoredSettings settings;
    settings.level = m_keptLevel != 0 ? m_keptLevel : niveau();
    settings.sound = m_ui.chkGeluid->isChecked();
    settings.music = m_musicOn;
    settings.tune = m_chosenTune;
    settings.bigBoard = m_ui.chkGrootBord->isChecked();
    settings.switches = m_ui.cboSchakelaar->currentId().toInt();
    settings.scanMs = m_ui.cboSnelheid->currentId().toInt();
    // The default (the first) is kept as none, so own pairs that turn up
    // later are taken as the default then.
    settings.theme = !m_keptTheme.isEmpty()              ? m_keptTheme
                     : m_ui.cboThema->currentIndex() > 0 ? m_ui.cboThema->currentId()
                                                         : QString();
    return settings;
}

} // namespace board
