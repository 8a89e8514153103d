// What the voice is asked to say, and when: at the speak call of the toolkit.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "pairs/Settings.h"
#include "screens/GameAudio.h"
#include "screens/Programma.h"
#include "screens/frmEinde.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"
#include "toolkit/sound/SpeechText.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace board;
using namespace screens;

namespace {
// Listens to the speakRequested signal of the one shared Speech instance and checks which text is
// said, at which moment, and when nothing may be said. The signal's first argument is the text as
// a person reads it, the second what the engine gets after the pronunciation table has been
// applied. The screen tests make the fixture and the screen, attach a spy and then act, so speech
// from the set-up isn't counted. The later tests call the text, table and recording functions
// directly with values just at and just over their bounds. Both texts here are compared whole, so
// a change of wording on the screens has to be made here too.
const QString Instruction = QStringLiteral(
    "Sleep de beeldjes uit het GELE vak naar het RODE bolletje onder het beeldje dat erbij past.");
const QString NameQuestion = QStringLiteral("Hoe heet jij?");

// The sound switch as a teacher left it at the last start.
void storeSoundSwitch(bool on)
{
    // The other settings keep their defaults. Callers make the fixture first and Programma after
    // this, so that the stored switch is in place when the program starts.
    pairs::StoredSettings settings;
    settings.sound = on;
    QVERIFY(pairs::Settings::save(settings));
}

// Takes only the readable text of each call, in the order of the calls; tests that care about
// mending read argument 1 themselves.
QStringList spokenTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &call : spy)
        texts << call.at(0).toString();
    return texts;
}
} // namespace

class SpeechTest : public QObject
{
    Q_OBJECT
private slots:
    void namePromptAsksAndTheInstructionFollows_data();
    void namePromptAsksAndTheInstructionFollows();
    void endScreenThanksTheChild_data();
    void endScreenThanksTheChild();
    void clicksThatSpeak_data();
    void clicksThatSpeak();
    void rightDropsSayTheCardsName();
    void pickingUpSaysTheCardsName_data();
    void pickingUpSaysTheCardsName();
    void silentWithTheSoundsOff();
    void tableMendsWords_data();
    void tableMendsWords();
    void brokenTableSpeaksUnmended();
    void shippedTableMendsTheNames_data();
    void shippedTableMendsTheNames();
    void makersMendedNameIsSaid_data();
    void makersMendedNameIsSaid();
    void engineTextWithinTheBounds_data();
    void engineTextWithinTheBounds();
    void tableEntriesAtTheBounds_data();
    void tableEntriesAtTheBounds();
    void recordingCleaned_data();
    void recordingCleaned();
    void recordingFileRead_data();
    void recordingFileRead();
    void recordingFallsBackToTheVoice_data();
    void recordingFallsBackToTheVoice();
};

void SpeechTest::namePromptAsksAndTheInstructionFollows_data()
{
    QTest::addColumn<bool>("soundOn");
    QTest::newRow("sounds on") << true;
    QTest::newRow("sounds off") << false;
}

// Timer1_Timer() doesn't return while the modal name prompt is open. The zero timer is therefore
// queued beforehand, and the prompt's own event loop runs it.
void SpeechTest::namePromptAsksAndTheInstructionFollows()
{
    QFETCH(bool, soundOn);
    BoardFixture fixture;
    storeSoundSwitch(soundOn);
    Programma programma;
    frmIntro intro(programma);
    intro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&intro));
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);
    QStringList spokenBeforeTheAnswer;
    bool promptOpen = false;
    QTimer::singleShot(0, [&] {
        // Copied at this moment, because the spy goes on growing after the answer and its final
        // list can't show what was said before it.
        spokenBeforeTheAnswer = spokenTexts(spoken);
        // The cast makes sure that the open dialog is the name prompt. Rejecting it ends its event
        // loop; without that the call below would never come back.
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            promptOpen = true;
            dialog->reject();
        }
    });
    intro.Timer1_Timer();

    QVERIFY(promptOpen);
    // The question while the prompt is open; the instruction only after the answer.
    QCOMPARE(spokenBeforeTheAnswer, soundOn ? QStringList{NameQuestion} : QStringList{});
    QCOMPARE(spokenTexts(spoken), soundOn ? QStringList({NameQuestion, Instruction}) : QStringList{});
    QVERIFY(fixture.fatalMessages.isEmpty());
}

// An empty name is thanked as "plonkie", but a name with nothing sayable in it, such as three
// spaces, gets "Bedankt!" without a comma.
void SpeechTest::endScreenThanksTheChild_data()
{
    QTest::addColumn<QString>("naam");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("said"); // empty: nothing said

    QTest::newRow("a name") << "Sanne" << true << "Bedankt, Sanne!";
    QTest::newRow("a name, sounds off") << "Sanne" << false << "";
    QTest::newRow("prompt cancelled") << "" << true << "Bedankt, plonkie!";
    QTest::newRow("a long name") << "Anna-Sophie Marie-Louise van den Berghe-De Smedt" << true
                                 << "Bedankt, Anna-Sophie Marie-Louise van den Berghe-De Smedt!";
    QTest::newRow("accents and an apostrophe") << "Zoë D'Hondt" << true << "Bedankt, Zoë D'Hondt!";
    QTest::newRow("spaces only") << "   " << true << "Bedankt!";
    QTest::newRow("emoji left out") << QString::fromUtf8("Tim \xF0\x9F\x90\xB1\xF0\x9F\x9A\x80") << true
                                    << "Bedankt, Tim!";
    QTest::newRow("only emoji") << QString::fromUtf8("\xF0\x9F\x90\xB1\xE2\x9D\xA4\xEF\xB8\x8F") << true << "Bedankt!";
    // Symbols go, letters and digits stay, and the gaps close up: "@@Bas## :-) 123" is said as
    // "Bas 123".
    QTest::newRow("symbols left out") << "@@Bas## :-) 123" << true << "Bedankt, Bas 123!";
}

void SpeechTest::endScreenThanksTheChild()
{
    QFETCH(QString, naam);
    QFETCH(bool, soundOn);
    QFETCH(QString, said);
    BoardFixture fixture;
    // The table applies to the thanks as to every text.
    writeFile(fixture.dir() + "/Data/Uitspraak.txt", "bedankt|[[b@d'ANkt]]\n");
    QList<int> endings;
    // Collects the exit status in place of the real ending, so that the test can go on and count
    // the endings.
    toolkit::setEndHandler([&](int status) { endings << status; });
    {
        // This block destroys programma before the end handler is put back below.
        Programma programma;
        programma.Naam = naam;
        frmPlonkies *w = programma.openMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Set on the open window, so the row decides about the sound whatever the stored settings
        // say.
        w->ui().chkGeluid->setChecked(soundOn);
        QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

        // Closing the board is what brings up the end screen and its thanks; einde() is looked at
        // only after this click.
        QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
        QVERIFY(programma.einde());
        QCOMPARE(spokenTexts(spoken), said.isEmpty() ? QStringList{} : QStringList{said});
        // The table's entry is in small letters, yet it must also replace "Bedankt", and leave the
        // name and the signs around it as they are.
        if (!said.isEmpty())
            QCOMPARE(spoken.at(0).at(1).toString(), QString(said).replace("Bedankt", "[[b@d'ANkt]]"));
        // The end comes as before, whatever is being said.
        QVERIFY(endings.isEmpty());
        // Calls the timer's slot at once instead of waiting for it; one call must give exactly one
        // ending, with status 0.
        programma.einde()->Timer1_Timer();
        QCOMPARE(endings, QList<int>{0});
    }
    toolkit::setEndHandler(nullptr);
    // No event loop is running here to carry out deleteLater(), so the pending deletions are done
    // now, while the fixture still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SpeechTest::clicksThatSpeak_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("first line of the instruction") << "Label1";
    QTest::newRow("second line of the instruction") << "Label2";
    QTest::newRow("partner picture 0") << "imgBeeld3 0";
    QTest::newRow("partner picture 3") << "imgBeeld3 3";
}

// Whether a click speaks depends on the control under the mouse, so the clicks go to the window
// and Qt finds the control, as with a real mouse.
void SpeechTest::clicksThatSpeak()
{
    QFETCH(QString, what);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);
    // For a picture the last character of the row's text is its index: "imgBeeld3 3" gives 3. The
    // casts give the branches one common pointer type.
    QWidget *control = what == "Label1"   ? static_cast<QWidget *>(w.ui().Label1)
                       : what == "Label2" ? static_cast<QWidget *>(w.ui().Label2)
                                          : w.ui().imgBeeld3[what.right(1).toInt()];
    // A partner picture says the caption of the label with the same index, while either line of
    // the instruction says the whole of it.
    const QString expected = what.startsWith("Label") ? Instruction
                                                      : w.ui().lblBeeld3[what.right(1).toInt()]->caption();

    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, control));

    QCOMPARE(spokenTexts(spoken), QStringList{expected});
    // A press that leaves the control before the release is no click.
    spoken.clear();
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, control));
    // The pressed control holds the mouse and still gets this release, so it has to see for itself
    // that the point lies outside it.
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld2[0]));
    QVERIFY(spoken.isEmpty());
}

void SpeechTest::rightDropsSayTheCardsName()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);
    // Attached before the refused drop, so the count of five further down also shows that a
    // refusal makes no sound.
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);

    // One place past the matching target, wrapping from 3 to 0, is a wrong target whatever the
    // deal.
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[(matchingTarget(w, 0) + 1) % 4]));
    QVERIFY(spoken.isEmpty()); // a refused drop says nothing
    completeExercise(w);

    QStringList names;
    // The names are gathered in card order, so the comparison relies on completeExercise()
    // dropping the cards in that order.
    for (int i = 0; i < 4; ++i)
        names << w.oefening().BronNaam(i);
    QCOMPARE(spokenTexts(spoken), names);
    // Blip, blip, blip, then the fourth blip and the ending sound that waits for the name.
    QCOMPARE(played.size(), 5);
    QVERIFY(played.at(3).at(0).toString().endsWith("/Geluid/blip.wav"));
    QVERIFY(played.at(4).at(0).toString().endsWith("/Geluid/goed.wav"));
}

void SpeechTest::pickingUpSaysTheCardsName_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("tap") << false;
    QTest::newRow("keys") << true;
}

void SpeechTest::pickingUpSaysTheCardsName()
{
    QFETCH(bool, byKeys);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    // Key presses reach a control only in the active window, so the keys row would do nothing
    // without this wait.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    if (byKeys) {
        // These moves must end on card 2, the card the other row taps, so that the same checks
        // serve both rows.
        for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space})
            QTest::keyClick(w.windowHandle(), Qt::Key(key));
    } else {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[2]));
    }

    QCOMPARE(w.pickedCard(), 2);
    QCOMPARE(spokenTexts(spoken), QStringList{w.oefening().BronNaam(2)});
    // Sounds off: picked up in silence.
    spoken.clear();
    w.ui().chkGeluid->setChecked(false);
    // The pick moves from card 2 to card 1 as usual; the switch silences the voice but leaves the
    // game working.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[1]));
    QCOMPARE(w.pickedCard(), 1);
    QVERIFY(spoken.isEmpty());
}

// Tries each way to speech in turn with the switch off: an instruction line, a partner picture,
// right drops and the direct call.
void SpeechTest::silentWithTheSoundsOff()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);
    w.ui().chkGeluid->setChecked(false);

    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().Label1));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld3[1]));
    completeExercise(w);
    // Called without a click, so the switch has to be heeded behind the mouse handling as well.
    w.sayInstruction();
    QVERIFY(spoken.isEmpty());

    // Ticking it again speaks at the next click.
    w.ui().chkGeluid->setChecked(true);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().Label2));
    // Exactly one text: what was kept silent before isn't saved up and said later.
    QCOMPARE(spokenTexts(spoken), QStringList{Instruction});
}

void SpeechTest::tableMendsWords_data()
{
    // The whole content of Uitspraak.txt as bytes, so that rows can hold line ends and characters
    // that don't belong in a table.
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("engineText");

    QTest::newRow("a name from the pairs file") << QByteArray("# comment\nzonnebloem|[[z'On@bl,um]]\n") << "zonnebloem"
                                                << "[[z'On@bl,um]]";
    // The word is found whatever its capitals, and the carriage return of the line end doesn't
    // become part of the spelling.
    QTest::newRow("capitals in the text, a word inside a sentence")
        << QByteArray("gele|[[Q'e:l@]]\r\n") << "uit het GELE vak"
        << "uit het [[Q'e:l@]] vak";
    // Spaces around the bar are dropped, and capitals in the table's word don't matter either.
    QTest::newRow("capitals in the table, a respelling") << QByteArray("Rails | reels\n") << "rails"
                                                         << "reels";
    // "moederkip" contains the entry's word but is left alone; only the separate "kip" is
    // replaced.
    QTest::newRow("only whole words") << QByteArray("kip|[[k'Ip]]\n") << "moederkip kip"
                                      << "moederkip [[k'Ip]]";
    // Control characters made espeak-ng read out of bounds; an entry the
    // voice can't take is skipped, and the word said as it is.
    QTest::newRow("a control character in a spelling") << QByteArray("koe|\x01"
                                                                     "B\n")
                                                       << "koe"
                                                       << "koe";
    // The entry is dropped as a whole here, whereas forEngine() strips such characters and keeps
    // the rest of the phonemes.
    QTest::newRow("phonemes with other letters") << QByteArray("koe|[[k'u\x01\xC3\xA9\x7F:]]\n") << "koe"
                                                 << "koe";
    QTest::newRow("an unclosed [[ is no phoneme text") << QByteArray("koe|[[k'u\n") << "koe"
                                                       << "koe";
    // Each crashed espeak-ng 1.51 as the name was said.
    QTest::newRow("400 phonemes in one word") << "koe|[[" + QByteArray(400, 'a') + "]]\nkip|[[k'Ip]]\n"
                                              << "koe kip"
                                              << "koe [[k'Ip]]";
    QTest::newRow("an abbreviation of 172 letters") << "koe|a." + QByteArray(170, 'c') + "\n"
                                                    << "koe"
                                                    << "koe";
    // "kat " repeated 25000 times is 100000 bytes, which must be refused as a replacement.
    QTest::newRow("100 kB of words") << "koe|" + QByteArray("kat ").repeated(25000) + "\n"
                                     << "koe"
                                     << "koe";
    // The first three lines have no bar, no word and two words; none of them may keep the good
    // fourth line from being read.
    QTest::newRow("bad lines skipped") << QByteArray("kip\n|[[x]]\ntwee woorden|x\nei|[[_!'EI]]\n") << "kip ei"
                                       << "kip [[_!'EI]]";
}

void SpeechTest::tableMendsWords()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, text);
    QFETCH(QString, engineText);
    // Every card carries the text as its name.
    QStringList lines = BoardFixture::standardLines();
    for (int n = 1; n <= lines.size(); ++n)
        lines[n - 1].replace(QStringLiteral("|a%1|b%1|").arg(n), "|" + text + "|" + text + "|");
    BoardFixture fixture(lines);
    // Written before anything is said, so the first name spoken already goes through this table.
    writeFile(fixture.dir() + "/Data/Uitspraak.txt", table);
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    // Makes sure that the changed names reached the board; otherwise the checks below would be
    // about another word.
    QCOMPARE(w.oefening().BronNaam(0), text);
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));

    QCOMPARE(spoken.size(), 1);
    // Mending changes only the second argument; the first stays as the name is written on the
    // card.
    QCOMPARE(spoken.at(0).at(0).toString(), text);
    QCOMPARE(spoken.at(0).at(1).toString(), engineText);
}

// Names the voice said wrongly, mended by the table the game ships, read
// as the game reads it: what the engine gets in their place.
void SpeechTest::shippedTableMendsTheNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("engineText");
    // Phonemes without their brackets; the loop below adds "[[" and "]]" to each.
    const struct
    {
        const char *name;
        const char *phonemes;
    } mended[] = {
        {"olifant", "'o:lif,Ant"},
        {"krokodil", "kr,o:ko:d'Il"},
        {"kastanje", "kAst'An^@"},
        {"komkommer", "kOmk'Om@r"},
        {"tram", "tr'Em"},
        {"erwten", "'Ert@n"},
        {"brandweer", "br'Andv#,e:r"},
        {"zonnebril", "z'On@br,Il"},
        {"reuzenrad", "r'Y:z@nr,At"},
        {"puzzelstuk", "p'8z@lst,8k"},
        {"basketbal", "b'Ask@tb,Al"},
        {"accordeon", ",AkOrde:j'On"},
        {"paprika", "p'a:prik,a:"},
        {"plonkie", "pl'ONki"},
        {"ambulance", ",Ambyl'Ans@"},
        {"schildpad", "sx'IltpAt"},
    };
    for (const auto &m : mended)
        QTest::newRow(m.name) << QString::fromUtf8(m.name) << QStringLiteral("[[%1]]").arg(QLatin1String(m.phonemes));
    // Inside a sentence only the word itself is replaced; the comma and the exclamation mark stay
    // in place.
    QTest::newRow("the thanks without a name") << "Bedankt, plonkie!"
                                               << "Bedankt, [[pl'ONki]]!";
    QTest::newRow("a capital") << "Olifant"
                               << "[['o:lif,Ant]]";
}

// Copies the table that lies beside the test program into the fixture's Data folder and asks
// mended() directly, so nothing has to be spoken.
void SpeechTest::shippedTableMendsTheNames()
{
    QFETCH(QString, name);
    QFETCH(QString, engineText);
    BoardFixture fixture;
    QFile shipped(QCoreApplication::applicationDirPath() + "/Data/Uitspraak.txt");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    writeFile(fixture.dir() + "/Data/Uitspraak.txt", shipped.readAll());
    QCOMPARE(toolkit::Speech::instance().mended(name), engineText);
}

void SpeechTest::brokenTableSpeaksUnmended()
{
    BoardFixture fixture;
    // mkpath() makes a folder of the last part too, so the path exists but can't be read as a
    // file.
    QDir(fixture.dir()).mkpath("Data/Uitspraak.txt"); // a folder where the table should be
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().Label1));

    QCOMPARE(spoken.size(), 1);
    // Without a usable table the engine gets the same text as the reader, and the game carries on.
    QCOMPARE(spoken.at(0).at(1).toString(), Instruction);
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void SpeechTest::makersMendedNameIsSaid_data()
{
    // Null and empty differ here: with a null value no file is made at all, so the first entry has
    // to create it.
    QTest::addColumn<QByteArray>("before"); // the theme's table; null: none yet
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("engineText"); // what the voice gets for the word

    // The two comment lines a new table starts with, compared byte for byte; a table that exists
    // already doesn't get them.
    const QByteArray header = "# Uitspraak: woorden die de stem verkeerd zegt, en wat ze in de plaats krijgt.\n"
                              "# Een woord per regel: woord|uitspraak.\n";
    QTest::newRow("first entry: the table is made") << QByteArray() << "Olifant"
                                                    << "[[o:l'i:fAnt]]" << true << header + "olifant|[[o:l'i:fAnt]]\n"
                                                    << "[[o:l'i:fAnt]]";
    // The new entry takes the old one's line, in small letters and without the spaces around it.
    // Comments, the empty line and the order of the others must survive, since the teacher may
    // have written them.
    QTest::newRow("its entry replaced, the rest kept")
        << QByteArray("# mijn woorden\nkoe|[[ku:]]\nOlifant | olifand\n\nkip|kiep\n") << "olifant"
        << " olie-fant " << true << QByteArray("# mijn woorden\nkoe|[[ku:]]\nolifant|olie-fant\n\nkip|kiep\n")
        << "olie-fant";
    // An empty spelling removes the theme's line, after which the word falls back to the program's
    // own table.
    QTest::newRow("emptied: the program's entry again") << QByteArray("olifant|olifand\nkoe|[[ku:]]\n") << "olifant"
                                                        << "" << true << QByteArray("koe|[[ku:]]\n") << "[[programma]]";
    // A refusal must leave the file exactly as it was, and the name is then said as written.
    QTest::newRow("two words: refused, nothing written")
        << QByteArray("koe|[[ku:]]\n") << "rode kool"
        << "[[r'o:d@k'o:l]]" << false << QByteArray("koe|[[ku:]]\n") << "rode kool";
}

// The Maker's mend field writes the theme's table; the name said for the
// Maker, with that theme, is what the game would say.
void SpeechTest::makersMendedNameIsSaid()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, word);
    QFETCH(QString, spoken);
    QFETCH(bool, written);
    QFETCH(QByteArray, after);
    QFETCH(QString, engineText);
    BoardFixture fixture;
    // The program's table gets a replacement that no theme row uses, so the engine text shows
    // which of the two tables answered.
    writeFile(fixture.dir() + "/Data/Uitspraak.txt", "olifant|[[programma]]\n");
    QTemporaryDir theme;
    const QString table = theme.filePath("Data/Uitspraak.txt");
    toolkit::Speech &speech = toolkit::Speech::instance();
    QCOMPARE(toolkit::Speech::themeTablePath(theme.path()), table);
    if (!before.isNull()) {
        QVERIFY(QDir(theme.path()).mkpath("Data"));
        writeFile(table, before);
        // Read before the change, as a Maker that said the name first has it.
        speech.mended(word, table);
    }

    QString error;
    QCOMPARE(speech.setThemeEntry(theme.path(), word, spoken, &error), written);
    // A message comes with a refusal and only then, so the result and the error text can't
    // contradict each other.
    QCOMPARE(error.isEmpty(), written);
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
    if (written)
        QCOMPARE(speech.themeEntry(theme.path(), word), spoken.trimmed());

    // Attached after the change, so that only sayName() can be counted.
    QSignalSpy said(&speech, &toolkit::Speech::speakRequested);
    speech.sayName(word, theme.path());
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.at(0).at(0).toString(), word);
    QCOMPARE(said.at(0).at(1).toString(), engineText);
    // Ends the speech here, so that it doesn't run on into the next row.
    speech.stop();
}

namespace {
// Takes a QString, so that plain literals can be repeated in the rows below.
QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}
} // namespace

void SpeechTest::engineTextWithinTheBounds_data()
{
    using namespace toolkit::speechtext;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("engineText");

    // The rows are built from the constants and follow a changed bound, with exceptions. The row
    // of 400 expects six full pieces and a rest, which fits only a bound from 58 to 66.
    const QString a64 = repeated("a", MaxPhonemeWord);
    QTest::newRow("a phoneme word at its bound") << "[[" + a64 + "]]"
                                                 << "[[" + a64 + "]]";
    QTest::newRow("a phoneme word over it: split") << "[[" + a64 + "a]]"
                                                   << "[[" + a64 + " a]]";
    // 400 crashed espeak-ng 1.51 (353 and more do).
    QTest::newRow("400 phonemes") << "[[" + repeated("a", 400) + "]]"
                                  << "[[" + repeated(a64 + " ", 6) + repeated("a", 400 - 6 * MaxPhonemeWord) + "]]";
    // Two bytes a time with a vowel in each pair, so the word reaches the byte bound without a
    // long run of consonants.
    const QString ba = repeated("ba", MaxWordBytes / 2);
    QTest::newRow("a word at its bound") << ba << ba;
    QTest::newRow("a word over it: split") << ba + "b" << ba + " b";
    // The bound counts bytes in UTF-8 and not letters: "é" takes two, so half as many letters fill
    // it.
    QTest::newRow("two-byte letters at the bound")
        << repeated("é", MaxWordBytes / 2) << repeated("é", MaxWordBytes / 2);
    QTest::newRow("two-byte letters over it")
        << repeated("é", MaxWordBytes / 2 + 1) << repeated("é", MaxWordBytes / 2) + " é";
    // Such a letter is a surrogate pair in a QString, so this also shows that a split falls
    // between letters and never inside one.
    const QString script = QString::fromUcs4(U"\U0001D49C"); // a letter of four bytes
    QTest::newRow("four-byte letters over the bound")
        << repeated(script, MaxWordBytes / 4 + 1) << repeated(script, MaxWordBytes / 4) + " " + script;
    // The "a." in front doesn't count towards the run. In the row with 170 times "c" the expected
    // text has 14 full runs and "cc", which fits only a bound of 12, as 14 * 12 + 2 = 170.
    const QString c12 = repeated("c", MaxConsonants);
    QTest::newRow("consonants at their bound") << "a." + c12 << "a." + c12;
    QTest::newRow("consonants over it: split") << "a." + c12 + "c"
                                               << "a." + c12 + " c";
    // 167 and more after "a." aborted espeak-ng 1.51 ("stack smashing").
    QTest::newRow("an abbreviation of 172") << "a." + repeated("c", 170) << "a." + repeated(c12 + " ", 14) + "cc";
    // "angstschreeuw" has eight consonants in a row and the other word 25 letters, so neither
    // bound may be lowered that far.
    QTest::newRow("real Dutch words stay whole") << "kinderdagverblijfleidster angstschreeuw"
                                                 << "kinderdagverblijfleidster angstschreeuw";
    // n words of three letters with single spaces between them take 4n - 1 characters, so the most
    // that fit are (MaxSpoken + 1) / 4.
    QTest::newRow("a text cut after its last whole word")
        << repeated("kat ", MaxSpoken) << repeated("kat ", (MaxSpoken + 1) / 4).trimmed();
    // Only vowels, so the byte bound alone splits it: three full pieces and the rest, which fits a
    // bound from 50 to 66.
    QTest::newRow("a name of 200 letters in the thanks")
        << "Bedankt, " + repeated("e", 200) + "!"
        << "Bedankt, " + repeated(repeated("e", MaxWordBytes) + " ", 3) + repeated("e", 200 - 3 * MaxWordBytes) + "!";
    // Each becomes a space and runs of spaces shrink to one, so "koe" and "kip" don't melt into
    // one word.
    QTest::newRow("control characters and symbols are spaces") << "koe\x01kip\tei €5 [x]"
                                                               << "koe kip ei 5 x";
    // Of the six marks four are kept, and the "x" after them still belongs to the same word.
    QTest::newRow("marks stay on their letter, a tower of them goes") << "e\u0301\u0301\u0301\u0301\u0301\u0301x"
                                                                      << "e\u0301\u0301\u0301\u0301x";
    // Between the brackets other characters vanish without leaving a space, so the phoneme word
    // isn't broken in two.
    QTest::newRow("phonemes keep only their own letters") << "[[k'u\x01\xC3\xA9\x7F:]]"
                                                          << "[[k'u:]]";
    QTest::newRow("an unclosed [[ is no phoneme text") << "[[k'u"
                                                       << "k'u";
    QTest::newRow("a text and phonemes") << "uit het [[Q'e:l@]] vak"
                                         << "uit het [[Q'e:l@]] vak";
    // Two phoneme parts with only a space between them become one, "[[a b]]", while letters and
    // signs right against the brackets get no space added.
    QTest::newRow("phonemes right against letters and signs") << "a[[k'u]]4, x[[a]] [[b]]!"
                                                              << "a[[k'u]]4, x[[a b]]!";
}

// What reaches espeak-ng: never a word, phoneme word or text over its bound.
void SpeechTest::engineTextWithinTheBounds()
{
    QFETCH(QString, text);
    QFETCH(QString, engineText);
    QCOMPARE(toolkit::Speech::forEngine(text), engineText);
}

void SpeechTest::tableEntriesAtTheBounds_data()
{
    using namespace toolkit::speechtext;
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("spoken");
    // Only a part of the message is compared, so the rest of its wording is free to change.
    QTest::addColumn<QString>("refusal"); // a part of the message, or empty: taken

    QTest::newRow("a spelling") << "olifant"
                                << "olie-fant"
                                << "";
    QTest::newRow("phonemes") << "zonnebloem"
                              << "[[z'On@bl,um]]"
                              << "";
    // The pieces of three and the last "k" make 3 * (MaxReplacement / 3) + 1 characters, which is
    // the bound itself only if dividing it by three leaves 1. The next row is one character
    // longer.
    QTest::newRow("a replacement at its bound") << "koe" << repeated("ka ", MaxReplacement / 3) + "k"
                                                << "";
    QTest::newRow("a replacement over it") << "koe" << repeated("ka ", MaxReplacement / 3) + "ka"
                                           << "te lang";
    QTest::newRow("100 kB of words") << "hoe" << repeated("kat ", 25000) << "te lang";
    QTest::newRow("a phoneme word at its bound") << "koe"
                                                 << "[[" + repeated("a", MaxPhonemeWord) + "]]"
                                                 << "";
    // An entry over a bound is refused with a message, while forEngine() splits the same text; the
    // teacher can still correct the entry.
    QTest::newRow("a phoneme word over it") << "koe"
                                            << "[[" + repeated("a", MaxPhonemeWord + 1) + "]]"
                                            << "te lang voor de stem";
    QTest::newRow("a word at its bound") << "koe" << repeated("ba", MaxWordBytes / 2) << "";
    QTest::newRow("a word over it") << "koe" << repeated("ba", MaxWordBytes / 2) + "b"
                                    << "te lang voor de stem";
    QTest::newRow("consonants at their bound") << "koe"
                                               << "a." + repeated("c", MaxConsonants) << "";
    QTest::newRow("consonants over it") << "koe"
                                        << "a." + repeated("c", MaxConsonants + 1) << "medeklinkers";
    // Here it is the word to be replaced that reaches its bound; the spelling is short in both
    // rows.
    QTest::newRow("a word of 40 letters") << repeated("o", MaxEntryWord) << "oo"
                                          << "";
    QTest::newRow("a word of 41") << repeated("o", MaxEntryWord + 1) << "oo"
                                  << "te lang";
    QTest::newRow("two words") << "rode kool"
                               << "roo-de kool"
                               << "geen los woord";
    QTest::newRow("a control character") << "koe"
                                         << "k\x01oe"
                                         << "stuurteken";
    // In the file check below, this entry falls into two lines, "koe|k" and "oe". The second has
    // no bar, so one problem is still reported.
    QTest::newRow("a line break") << "koe"
                                  << "k\noe"
                                  << "stuurteken";
    QTest::newRow("a symbol") << "koe"
                              << "k€"
                              << "€";
    QTest::newRow("an unclosed [[") << "koe"
                                    << "[[k'u"
                                    << "[[ zonder ]]";
    QTest::newRow("other letters in phonemes") << "koe"
                                               << "[[k'\xC3\xA9]]"
                                               << "klanktekens";
}

// The same rule where a teacher mends a name (the Maker), where a theme is
// checked (plonkies-controle) and where the game reads a table.
void SpeechTest::tableEntriesAtTheBounds()
{
    QFETCH(QString, word);
    QFETCH(QString, spoken);
    QFETCH(QString, refusal);
    // An empty answer means that the entry is taken.
    const QString problem = toolkit::speechtext::entryProblem(word, spoken);
    if (refusal.isEmpty())
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    else
        QVERIFY2(problem.contains(refusal), qPrintable(problem));

    QTemporaryDir theme;
    QString error;
    QCOMPARE(toolkit::Speech::instance().setThemeEntry(theme.path(), word, spoken, &error), refusal.isEmpty());
    // Saving must give the very message of entryProblem(), so that the two can't drift apart.
    QCOMPARE(error, problem);
    // The same pair written as a line of a table must give one problem when it is refused and none
    // when it is taken.
    const QStringList checked = toolkit::speechtext::tableProblems((word + "|" + spoken + "\n").toUtf8(),
                                                                   QStringLiteral("Uitspraak.txt"));
    QCOMPARE(checked.size(), refusal.isEmpty() ? 0 : 1);
}

namespace {
using Samples = QVector<qint16>;

// Imitates another microphone: the factor is its level and the offset a constant shift. Values are
// held within 16 bits, so a large factor clips the peaks instead of wrapping round to the other
// sign.
Samples scaled(const Samples &samples, double factor, int offset = 0)
{
    Samples out(samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i)
        out[i] = qint16(std::clamp(std::lround(samples[i] * factor) + offset, -32768L, 32767L));
    return out;
}

// The loud part: from the first to the last sample above -40 dBFS.
qsizetype loudFrames(const Samples &samples)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        // 328 is about 1 % of the full scale of 32768, which is -40 dB.
        if (std::abs(int(samples[i])) > 328) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Both ends count, hence the 1; if no sample is loud enough the length is 0.
    return first < 0 ? 0 : last - first + 1;
}

// The fixed seed gives the same samples in every run, so a failure can be repeated. An amplitude
// of 60 takes the remainder by 121, 0 to 120, and shifts it to -60 to 60.
Samples noise(qsizetype frames, int amplitude)
{
    Samples out(frames);
    quint32 seed = 7;
    for (qint16 &s : out) {
        seed = seed * 1103515245u + 12345u;
        s = qint16(int((seed >> 8) % quint32(2 * amplitude + 1)) - amplitude);
    }
    return out;
}
} // namespace

void SpeechTest::recordingCleaned_data()
{
    using namespace toolkit::voicerecording;
    QTest::addColumn<Samples>("raw");
    QTest::addColumn<QString>("refusal");

    const Samples word = spokenWordFixture();
    // The word must be longer than a second for the rows below to mean anything.
    QVERIFY(word.size() > Rate);
    QTest::newRow("a spoken word") << word << QString();
    // A twentieth of the level is 26 dB down; cleaning has to bring it back to the same loudness
    // as the other rows.
    QTest::newRow("a quiet microphone") << scaled(word, 0.05) << QString();
    QTest::newRow("a loud one, peaks just clipped") << scaled(word, 1.6) << QString();
    // The shift of 3000 would be left at both ends of the kept part, where the test wants values
    // under 50.
    QTest::newRow("a microphone with an offset") << scaled(word, 0.5, 3000) << QString();
    Samples noisy = word;
    const Samples hiss = noise(word.size(), 60);
    // The hiss lies over the whole recording, so the trimming can't rely on finding zeros around
    // the word.
    for (qsizetype i = 0; i < noisy.size(); ++i)
        noisy[i] = qint16(noisy[i] + hiss[i]);
    QTest::newRow("a word over hiss at -55 dBFS") << noisy << QString();
    // The recording is longer than the longest allowed name, so it has to be cut as well as
    // trimmed.
    Samples longer = word + Samples(Rate * 6, 0) + word;
    QTest::newRow("two words 6 s apart: cut at 6 s") << longer << QString();
    QTest::newRow("silence") << Samples(Rate * 2, 0) << nothingHeard();
    QTest::newRow("the room's noise alone") << noise(Rate * 2, 300) << nothingHeard();
    // A fiftieth of a second at a high level: it is loud enough, so its length has to be the
    // ground for refusal.
    QTest::newRow("a click too short for a word") << Samples(Rate / 50, 12000) << nothingHeard();
    QTest::newRow("clipped throughout") << scaled(word, 40) << tooLoud();
}

// What a teacher records is kept only as a name the child hears as loud as
// the blip: trimmed, at the voice's level, peaks under the headroom.
void SpeechTest::recordingCleaned()
{
    using namespace toolkit::voicerecording;
    QFETCH(Samples, raw);
    QFETCH(QString, refusal);
    const Cleaned cleaned = clean(raw);
    QCOMPARE(cleaned.problem, refusal);
    // A refused recording must hand back no samples, so there is nothing to measure.
    if (!refusal.isEmpty()) {
        QVERIFY(cleaned.samples.isEmpty());
        return;
    }
    const double level = loudness(cleaned.samples);
    qInfo("%.2f s of %.2f s kept, %.1f dBFS, peak %.1f dBFS", double(cleaned.samples.size()) / Rate,
          double(raw.size()) / Rate, level, peakDbfs(cleaned.samples));
    QVERIFY2(std::abs(level - TargetDbfs) < 0.5, qPrintable(QString::number(level)));
    // The 0.01 dB leaves room for rounding to whole 16-bit samples.
    QVERIFY(peakDbfs(cleaned.samples) <= PeakDbfs + 0.01);
    QVERIFY(cleaned.samples.size() <= MaxFrames);
    // Trimmed: the faint room around the word is gone, bar a few blocks.
    QVERIFY(cleaned.samples.size() < raw.size());
    // The difference is the quiet edge left before and after the word, together under a fifth of a
    // second.
    QVERIFY(cleaned.samples.size() - loudFrames(cleaned.samples) < Rate / 5);
    // Faded: no click at either end.
    QVERIFY(std::abs(int(cleaned.samples.first())) < 50);
    QVERIFY(std::abs(int(cleaned.samples.last())) < 50);
    // The file the Maker writes reads back the same.
    Samples back;
    // An empty message from readWave() means that the bytes were accepted.
    QCOMPARE(readWave(waveBytes(cleaned.samples), &back), QString());
    QCOMPARE(back, cleaned.samples);
}

namespace {
// Takes the header the program itself writes for an empty recording and overwrites single fields,
// in little-endian order at their fixed places. Only the header is made; the rows add the sound,
// so that the length it claims and the real one can differ.
QByteArray waveHeader(quint16 format, quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes)
{
    QByteArray h = toolkit::voicerecording::waveBytes({});
    // The size in the RIFF header leaves out its own first 8 bytes: the other 36 of the 44 header
    // bytes plus the sound.
    qToLittleEndian<quint32>(36 + dataBytes, h.data() + 4);
    qToLittleEndian<quint16>(format, h.data() + 20);
    qToLittleEndian<quint16>(channels, h.data() + 22);
    qToLittleEndian<quint32>(rate, h.data() + 24);
    // The bytes of one frame over all channels: 2 for 16-bit mono and 4 for 16-bit stereo.
    qToLittleEndian<quint16>(quint16(channels * bits / 8), h.data() + 32);
    qToLittleEndian<quint16>(bits, h.data() + 34);
    qToLittleEndian<quint32>(dataBytes, h.data() + 40);
    return h;
}
} // namespace

void SpeechTest::recordingFileRead_data()
{
    using namespace toolkit::voicerecording;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("frames"); // 0: refused

    // Each frame of 16-bit mono takes two bytes, so 2 * Rate bytes last one second.
    const QByteArray second(2 * Rate, '\x10');
    QTest::newRow("as the Maker writes it") << waveHeader(1, 1, Rate, 16, 2 * Rate) + second << qsizetype(Rate);
    QByteArray list = waveHeader(1, 1, Rate, 16, 2 * Rate);
    // Put at byte 36, between the format and the data chunk, so the reader has to step over a
    // chunk it doesn't use. The length of 12 is given because the literal contains zero bytes.
    list.insert(36, QByteArray("LIST\x04\0\0\0INFO", 12));
    QTest::newRow("with a tool's LIST chunk") << list + second << qsizetype(Rate);
    QTest::newRow("6 s, the longest") << waveHeader(1, 1, Rate, 16, 2 * MaxFrames) + QByteArray(2 * MaxFrames, 1)
                                      << qsizetype(MaxFrames);
    // One frame is two bytes, so this is the smallest step over the longest allowed sound.
    QTest::newRow("6 s and one frame") << waveHeader(1, 1, Rate, 16, 2 * MaxFrames + 2)
                                              + QByteArray(2 * MaxFrames + 2, 1)
                                       << qsizetype(0);
    // At one frame a second, what should be one second of sound would last Rate seconds.
    QTest::newRow("1 Hz") << waveHeader(1, 1, 1, 16, 2 * Rate) + second << qsizetype(0);
    QTest::newRow("stereo") << waveHeader(1, 2, Rate, 16, 2 * Rate) + second << qsizetype(0);
    QTest::newRow("8-bit") << waveHeader(1, 1, Rate, 8, 2 * Rate) + second << qsizetype(0);
    QTest::newRow("float") << waveHeader(3, 1, Rate, 32, 2 * Rate) + second << qsizetype(0);
    // The header claims almost 2 GB while one second follows, so the claimed size can't be taken
    // at its word.
    QTest::newRow("a sound longer than the file") << waveHeader(1, 1, Rate, 16, 0x7ffffff0) + second << qsizetype(0);
    // The header describes a proper second of sound, but 4 MB follow it; the size of the whole has
    // to count too.
    QTest::newRow("a huge file") << waveHeader(1, 1, Rate, 16, 2 * Rate) + QByteArray(4 << 20, 1) << qsizetype(0);
    QTest::newRow("no sound in it") << waveHeader(1, 1, Rate, 16, 0) << qsizetype(0);
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(100, 0) << qsizetype(0);
    // 30 bytes end inside the format chunk, before the sample size at byte 34 can be read.
    QTest::newRow("cut short in its header") << waveHeader(1, 1, Rate, 16, 2 * Rate).left(30) << qsizetype(0);
}

// The game plays only the one form the Maker writes, read from its header
// before any sample is taken.
void SpeechTest::recordingFileRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, frames);
    QVector<qint16> samples;
    const QString problem = toolkit::voicerecording::readWave(bytes, &samples);
    QCOMPARE(problem.isEmpty(), frames > 0);
    // A refusal must leave the list empty, with no samples read up to the point of the problem.
    QCOMPARE(samples.size(), frames);
}

void SpeechTest::recordingFallsBackToTheVoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the teacher's recording") << "good";
    QTest::newRow("a link out of the theme") << "link";
    QTest::newRow("a huge file") << "huge";
    QTest::newRow("a 1 Hz wave") << "slow";
    QTest::newRow("no sound at all") << "text";
    QTest::newRow("a folder in its place") << "folder";
}

// A recording that can't be played leaves the name to the computer voice,
// told once in the log.
void SpeechTest::recordingFallsBackToTheVoice()
{
    using namespace toolkit::voicerecording;
    QFETCH(QString, kind);
    QTemporaryDir theme;
    QTemporaryDir elsewhere;
    QVERIFY(QDir(theme.path()).mkpath("Stem"));
    const QString path = pathFor(theme.path(), QStringLiteral("Olifant"));
    // The file name is in small letters whatever the name's capitals, which is why the look-ups
    // below find the same file.
    QCOMPARE(path, theme.filePath("Stem/olifant.wav"));
    // Half a second at one constant value; only the number of frames is compared later.
    const QByteArray good = waveBytes(Samples(Rate / 2, 1000));
    if (kind == "good")
        writeFile(path, good);
    else if (kind == "link") {
        // The file behind the link is a good recording, so the link itself is the only ground for
        // refusing it.
        writeFile(elsewhere.filePath("olifant.wav"), good);
        QVERIFY(QFile::link(elsewhere.filePath("olifant.wav"), path));
    } else if (kind == "huge")
        writeFile(path, good + QByteArray(8 << 20, 1));
    else if (kind == "slow")
        writeFile(path, waveHeader(1, 1, 1, 16, 2 * Rate) + QByteArray(2 * Rate, 1));
    else if (kind == "text")
        writeFile(path, "olifant\n");
    else
        QVERIFY(QDir().mkpath(path));

    toolkit::Speech &speech = toolkit::Speech::instance();
    // Expects the warning once and fails the test if it never comes.
    if (kind != "good")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Recording .*olifant.wav.* not played"));
    QCOMPARE(speech.recordingOf(theme.path(), QStringLiteral("olifant")).size(), kind == "good" ? Rate / 2 : 0);
    // Once: the second look says nothing more.
    QCOMPARE(speech.recordingOf(theme.path(), QStringLiteral("OLIFANT")).size(), kind == "good" ? Rate / 2 : 0);
    // A name without a recording is an ordinary case and simply gives no samples.
    QVERIFY(speech.recordingOf(theme.path(), QStringLiteral("koe")).isEmpty());
    // A name that can't be a file name in the theme has no recording.
    for (const char *name : {"../olifant", "a/b", ".olifant", "olifant\x01"})
        QCOMPARE(pathFor(theme.path(), QString::fromUtf8(name)), QString());
}

QTEST_MAIN(SpeechTest)
#include "tst_speech.moc"
