// The game's rules without a window: what a draw deals and where, what each
// drop does to the score, and what a set-up plays on from when the pairs file
// breaks. Pairs files are built in memory.
#include "spel/Dealer.h"
#include "spel/Oefening.h"
#include "spel/PairsFile.h"
#include "spel/PlayOn.h"
#include "spel/Random.h"
#include "spel/Scanner.h"

#include <QtTest>

using spel::Oefening;
using spel::PairsFile;
using spel::PlayOn;
using Drop = Oefening::Drop;

// QtTest stores a data row's values by their meta type, so an enum needs one before it can be a
// column. playOnAfterABrokenFile_data has a column of each of these two types.
Q_DECLARE_METATYPE(PlayOn::Reading)
Q_DECLARE_METATYPE(PlayOn::Message)

namespace {

// Line n: a<n>.svg|b<n>.svg|aa<n>.svg|bb<n>.svg|a<n>|b<n>|aa<n>|bb<n>, cut to
// the given number of fields.
QByteArray pairsBytes(int lines, int fields = 8)
{
    QByteArray bytes;
    for (int n = 1; n <= lines; ++n) {
        const QStringList all = QStringLiteral("\\Beeld\\a%1.svg|\\Beeld\\b%1.svg|\\Beeld\\aa%1.svg|\\Beeld\\bb%1.svg|"
                                               "a%1|b%1|aa%1|bb%1")
                                    .arg(n)
                                    .split(QLatin1Char('|'));
        // Cutting from the right keeps the pictures and drops names first. With 6 fields a line
        // ends after b7, so level 1 still has its names and level 2 has lost aa7 and bb7. Every
        // line, the last one too, ends in CR LF.
        bytes += all.mid(0, fields).join(QLatin1Char('|')).toUtf8() + "\r\n";
    }
    return bytes;
}

PairsFile pairsAt(int level, const QByteArray &bytes = pairsBytes(15))
{
    PairsFile paren;
    QString error;
    // A failure here means the test's own pairs are wrong, not the rule under test. This is also
    // no test function, where QVERIFY could return early, so the whole run is ended instead of
    // dealing from a reading that failed.
    if (!paren.read(bytes, QStringLiteral("plonkies.txt"), level, &error))
        qFatal("test pairs do not serve level %d: %s", level, qPrintable(error));
    return paren;
}

// Member A (isA) or B of line n at a level: its picture field and its name.
QPair<QString, QString> member(int line, int level, bool isA)
{
    const QString stem = QString(isA ? "a" : "b").repeated(level) + QString::number(line);
    return {"\\Beeld\\" + stem + ".svg", stem};
}

// Target keys of columns 0-3 for arrangements 1-4: the card with that Tag
// belongs in that column.
const QStringList TargetKeys[4] = {
    {"2", "4", "1", "3"}, {"3", "1", "4", "2"}, {"4", "1", "3", "2"}, {"2", "1", "4", "3"}};

// Deals an exercise at level 1 with the draws given.
Oefening dealt(int reeks, int omkeer, int schikking)
{
    spel::Random random;
    // The queue is used up front to back, so the values must stand in the order the exercise draws
    // them. Swapping two of them would deal another exercise without any error.
    random.queue({reeks, omkeer, schikking});
    const PairsFile paren = pairsAt(1);
    Oefening oefening;
    oefening.reset();
    oefening.KiesReeks(random);
    for (int k = 0; k < 4; ++k)
        oefening.LaadKaart(paren, k);
    // The arrangement is the last of the three queued draws, so it's taken after the cards are
    // loaded. From here on doelTag says which card belongs in each column.
    oefening.SchikDoelen(random);
    return oefening;
}

QString dropNames(const QList<Drop> &drops)
{
    // One letter a drop lets a whole sequence be compared as one string, PRP for instance, and a
    // failure prints it readably. Whatever is neither Refused nor Placed counts as C, the drop
    // that finds the round complete.
    QString names;
    for (Drop d : drops)
        names += d == Drop::Refused ? 'R' : d == Drop::Placed ? 'P' : 'C';
    return names;
}

// A pairs file's contents by name, for a dealer's rounds: "good" serves both
// levels, "six" only level 1, "broken" neither (line 9 has five fields),
// "gone" can't be read.
QByteArray namedPairs(const QString &name)
{
    if (name == QLatin1String("good"))
        return pairsBytes(15);
    if (name == QLatin1String("six"))
        return pairsBytes(15, 6);
    QByteArray bytes = pairsBytes(8) + pairsBytes(1, 5).replace("1", "9");
    return bytes + pairsBytes(15).split('\n').mid(9).join('\n');
}

// A dealer whose files are what *files says at each read.
spel::Dealer dealerOver(const QHash<QString, QString> *files)
{
    // The reader holds the pointer, not a copy, so a test can change the table between two rounds
    // and the next read sees it. The table must therefore outlive the dealer.
    return spel::Dealer([files](const QString &path, int level, PairsFile *pairs, QString *error) {
        // A path that isn't in the table counts as gone, the same as one that is listed as gone.
        const QString name = files->value(path, QStringLiteral("gone"));
        if (name == QLatin1String("gone")) {
            *error = PairsFile::unreadable(path, QStringLiteral("het bestand bestaat niet"));
            // Nothing is read into pairs on this path; the caller has only the false and the
            // message to go by.
            return false;
        }
        return pairs->read(namedPairs(name), path, level, error);
    });
}

// A round played with switches: the scanner fed a script, its choices done to
// a dealt exercise as the board does them, and a trace of what the child
// sees and what happens. Dealt by dealt(1, 1, 1): card 0 belongs on target 2,
// card 1 on 0, card 2 on 3, card 3 on 1.
//
// Script: "one:MS", "two" or "off" first (the mode), "voice" (items wait for their
// name), "+MS" (the clock), "1:MS" / "2:MS" (switch 1 or 2 held that long),
// "e" (the name said has ended). Trace: what is lit (c0-c3 the cards, t0-t3
// the targets, back, again; rest when it rests) and what a choice did
// (Pick0, Right2, Wrong1, Back, Deal).
class SwitchPlay
{
public:
    using Scanner = spel::Scanner;
    // The words are added in the order things happen, a choice before the item lit because of it.
    // A test compares the whole list, so a lighting too many fails as surely as one that is
    // missing.
    QStringList trace;

    void run(const QString &script)
    {
        // Each token acts on the state the ones before it left: one scanner, one exercise and one
        // clock run through the whole script. A mode may even change halfway, with the round as it
        // stands.
        for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == QLatin1String("off")) {
                m_scanner.setMode(Scanner::Mode::Off, Scanner::DefaultScanMs);
                restart();
            } else if (token == QLatin1String("two")) {
                m_scanner.setMode(Scanner::Mode::TwoSwitches, Scanner::DefaultScanMs);
                restart();
            } else if (token.startsWith(QLatin1String("one:"))) {
                // The number after the colon is the scan time in milliseconds: one:2000 gives
                // 2000. The restart then lights the first item at that pace.
                m_scanner.setMode(Scanner::Mode::OneSwitch, token.mid(4).toInt());
                restart();
            } else if (token == QLatin1String("voice")) {
                // No restart here: the item that is lit stays lit, and the trace gets no word for
                // this token.
                m_scanner.setWaitForSpeech(true);
            } else if (token.startsWith(QLatin1Char('+'))) {
                wait(token.mid(1).toInt());
            } else if (token == QLatin1String("e")) {
                // The clock doesn't move for this token, but the scanner may light something on
                // hearing it, hence the look afterwards.
                m_scanner.feed(Scanner::Input::SpeechEnded, m_now);
                note();
            } else {
                // This branch takes every token left over, and one that doesn't start with 1 is
                // played as switch 2. A typing error in a script is thus not reported here; it
                // shows up as a trace that differs.
                const bool first = token.startsWith(QLatin1Char('1'));
                m_scanner.feed(first ? Scanner::Input::Switch1Down : Scanner::Input::Switch2Down, m_now);
                // The clock runs on while the switch is held, so the scan can step during a press.
                // In one:1000 +1400 1:200 the switch goes down at 1400, c1 lights at 1500 and the
                // switch comes up at 1600; the choice is still card 0.
                wait(token.mid(2).toInt());
                // The choice comes from letting go, since only then is it known how long the
                // switch was held.
                choose(m_scanner.feed(first ? Scanner::Input::Switch1Up : Scanner::Input::Switch2Up, m_now));
            }
        }
    }

private:
    // Step by step, as the board's timer would wake at each.
    void wait(int ms)
    {
        const qint64 until = m_now + ms;
        // The next step is asked for again after each advance, because advancing sets a new one; a
        // single jump would miss the lightings in between. A time below nought means no step is
        // due. A step due exactly at the end still counts: +2999 shows nothing at one:2000, and +1
        // more lights c1.
        for (qint64 due = m_scanner.nextStepAt(); due >= 0 && due <= until; due = m_scanner.nextStepAt()) {
            // A step that was already due keeps the present time, so the clock is never turned
            // back.
            m_now = std::max(m_now, due);
            m_scanner.advance(m_now);
            note();
        }
        // The rest of the wait passes even when no step falls in it, so the next press starts at
        // the right time.
        m_now = until;
    }

    void note()
    {
        // The count is compared, not the item, because the same item can light again. With Nog
        // eens alone in the round each pass lights it anew, and the trace has to show again each
        // time.
        if (m_scanner.lightings() == m_seen)
            return;
        m_seen = m_scanner.lightings();
        const Scanner::Item item = m_scanner.highlighted();
        // Resting is asked first, so that a rest is traced as a rest whatever item highlighted
        // gives at that moment.
        if (m_scanner.resting())
            trace << QStringLiteral("rest");
        else if (item.kind == Scanner::Kind::Card)
            trace << QStringLiteral("c%1").arg(item.index);
        else if (item.kind == Scanner::Kind::Target)
            trace << QStringLiteral("t%1").arg(item.index);
        else if (item.kind == Scanner::Kind::Back)
            trace << QStringLiteral("back");
        else if (item.kind == Scanner::Kind::Again)
            trace << QStringLiteral("again");
    }

    // Does a choice to the exercise, then starts the scanner on the round that results. The
    // scanner itself knows nothing of right or wrong; it learns the outcome only through the Round
    // that restart builds.
    void choose(const Scanner::Item &item)
    {
        switch (item.kind) {
        // A release that chose nothing may still have moved the light, as switch 1 does with two
        // switches. The scanner must not be started again here, or each step would jump back to
        // the first item.
        case Scanner::Kind::None:
            note();
            return;
        case Scanner::Kind::Card:
            // The card in hand is kept here beside the exercise's own choice, because the scanner
            // needs its index to offer the targets and the way back.
            m_inHand = item.index;
            m_oefening.pickCard(item.index);
            trace << QStringLiteral("Pick%1").arg(item.index);
            break;
        case Scanner::Kind::Target: {
            // The column is passed over before the drop, as a dragged card would do it;
            // dropSequences makes its moves in the same order.
            m_oefening.dragOver(item.index);
            const bool right = m_oefening.drop(item.index) != Drop::Refused;
            // After a wrong drop the card stays in hand, so the scan begins again at the first
            // free target: Wrong1 is followed by t0 when target 0 is still empty.
            if (right)
                m_inHand = -1;
            trace << QStringLiteral("%1%2").arg(right ? "Right" : "Wrong").arg(item.index);
            break;
        }
        case Scanner::Kind::Back:
            // Only the hand is emptied; the exercise isn't told. The card picked next replaces the
            // choice it still holds.
            m_inHand = -1;
            trace << QStringLiteral("Back");
            break;
        case Scanner::Kind::Again:
            // The next round has the same draws, so the table of which card belongs where holds
            // for the whole script, also after a Deal.
            m_oefening = dealt(1, 1, 1);
            trace << QStringLiteral("Deal");
            break;
        }
        // Every real choice changes what may be lit: the targets after a pick, the remaining cards
        // after a right drop, Nog eens after the fourth.
        restart();
    }

    void restart()
    {
        Scanner::Round round;
        round.inHand = m_inHand;
        round.complete = m_oefening.complete();
        for (int j = 0; j < 4; ++j) {
            round.targetFilled[j] = m_oefening.placed(j);
            // A tag counts cards from 1 and the scanner from 0. In this deal column 0 has tag 2,
            // so once column 0 is filled it's card 1 that drops out of the scan.
            const int card = m_oefening.doelTag(j).toInt() - 1;
            round.cardPlaced[card] = m_oefening.placed(j);
        }
        m_scanner.start(round, m_now);
        // Starting lights the first item at once when scanning is on, so it's noted here and not
        // at the next token.
        note();
    }

    Oefening m_oefening = dealt(1, 1, 1);
    Scanner m_scanner;
    // The time is only a number that the script moves on, so a wait of +60000 takes no real time
    // and a trace doesn't depend on how fast the machine is.
    qint64 m_now = 0;
    int m_inHand = -1;
    quint64 m_seen = 0;
};

} // namespace

// Qt Test runs a slot once for each row that the slot with _data after its name adds, and prints
// the row's name when it fails. QVERIFY and QCOMPARE leave the slot at the first failure, so
// checks that guard a later line stand before it.
class OefeningTest : public QObject
{
    Q_OBJECT
private slots:
    void drawsDealEachCardOneTarget_data();
    void drawsDealEachCardOneTarget();
    void realDrawsReachEveryCombination();
    void dropSequences_data();
    void dropSequences();
    void newExerciseStartsAtNought();
    void playOnAfterABrokenFile_data();
    void playOnAfterABrokenFile();
    void dealerOverRounds_data();
    void dealerOverRounds();
    void dealerPictureThatBreaks();
    void faultsCountInWords_data();
    void faultsCountInWords();
    void scanOrder_data();
    void scanOrder();
    void switchPlay_data();
    void switchPlay();
};

void OefeningTest::drawsDealEachCardOneTarget_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("reeks");
    QTest::addColumn<int>("omkeer");
    QTest::addColumn<int>("schikking");
    // Every combination gets its own row: 2 levels, 6 line draws, 2 sides and 4 arrangements make
    // 96. A failure then names the exact deal.
    for (int level = 1; level <= 2; ++level)
        for (int reeks = 1; reeks <= 6; ++reeks)
            for (int omkeer = 1; omkeer <= 2; ++omkeer)
                for (int schikking = 1; schikking <= 4; ++schikking)
                    QTest::addRow("niveau %d, Reeks %d, Omkeer %d, Schikking %d", level, reeks, omkeer, schikking)
                        << level << reeks << omkeer << schikking;
}

void OefeningTest::drawsDealEachCardOneTarget()
{
    QFETCH(int, level);
    QFETCH(int, reeks);
    QFETCH(int, omkeer);
    QFETCH(int, schikking);
    spel::Random random;
    // The draws come in this order: the lines, the side, the arrangement.
    random.queue({reeks, omkeer, schikking});
    const PairsFile paren = pairsAt(level);
    Oefening oefening;
    oefening.KiesReeks(random);
    for (int k = 0; k < 4; ++k) {
        const Oefening::Kaart kaart = oefening.LaadKaart(paren, k);
        const int line = reeks + 3 * k;
        QCOMPARE(kaart.regel, line);
        // Omkeer decides which half of the pair is the card: 1 shows member A and leaves B for the
        // target, 2 turns them round. That is why the partner further down is looked up with the
        // opposite test.
        QCOMPARE(kaart.beeld, member(line, level, omkeer == 1).first);
        QCOMPARE(oefening.BronNaam(k), member(line, level, omkeer == 1).second);
    }
    oefening.SchikDoelen(random);
    QCOMPARE(oefening.Schikking(), schikking);

    QStringList keys;
    for (int j = 0; j < 4; ++j)
        keys << oefening.doelTag(j);
    // The arrangements are numbered from 1 and the table from 0. Arrangement 3 is thus row 2, with
    // the keys 4, 1, 3, 2 from column 0 to column 3.
    QCOMPARE(keys, TargetKeys[schikking - 1]);
    // Each card fits exactly one target, and that target's column shows the
    // card's own partner, picture and name.
    for (int k = 0; k < 4; ++k) {
        QList<int> fits;
        for (int j = 0; j < 4; ++j) {
            if (oefening.doelTag(j) == Oefening::cardTag(k))
                fits << j;
        }
        // This must come before first(), which may not be called on an empty list. It also rules
        // out two columns asking for the same card.
        QCOMPARE(fits.size(), 1);
        const int column = fits.first();
        const auto partner = member(reeks + 3 * k, level, omkeer != 1);
        // slotInColumn goes the other way from the search above: from a column back to its card.
        // In arrangement 1 column 0 has tag 2, so it gives 1.
        QCOMPARE(oefening.slotInColumn(column), k);
        QCOMPARE(oefening.PartnerBeeld(oefening.slotInColumn(column)), partner.first);
        QCOMPARE(oefening.PartnerNaam(oefening.slotInColumn(column)), partner.second);
    }
}

void OefeningTest::realDrawsReachEveryCombination()
{
    spel::Random random;
    // A fixed seed gives the same thousand deals each run, so this can't fail by chance one day
    // and pass the next.
    random.seed(20240517);
    const PairsFile paren = pairsAt(1);
    QSet<QString> reached;
    // There are 48 combinations, so even draws give each about 21 turns in a thousand; one left
    // out would point to the drawing and not to bad luck.
    for (int i = 0; i < 1000; ++i) {
        Oefening oefening;
        oefening.KiesReeks(random);
        for (int k = 0; k < 4; ++k)
            oefening.LaadKaart(paren, k);
        oefening.SchikDoelen(random);
        // The ranges are checked on each deal because the count at the end relies on them: 48
        // different keys mean that every combination was reached only if none lies outside the
        // ranges.
        QVERIFY(oefening.Reeks() >= 1 && oefening.Reeks() <= 6);
        QVERIFY(oefening.Omkeer() == 1 || oefening.Omkeer() == 2);
        QVERIFY(oefening.Schikking() >= 1 && oefening.Schikking() <= 4);
        reached.insert(QString("%1/%2/%3").arg(oefening.Reeks()).arg(oefening.Omkeer()).arg(oefening.Schikking()));
    }
    QCOMPARE(reached.size(), 6 * 2 * 4);
}

// Moves on an exercise arranged by Schikking 3, where card 0 belongs in
// column 1, card 1 in column 3, card 2 in column 2 and card 3 in column 0.
// A move "c>j" picks up card c and lets it go over column j; "c>i>j" passes
// over column i first; "-j" lets go over column j with no card picked up.
void OefeningTest::dropSequences_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("drops");     // R refused, P placed, C complete
    QTest::addColumn<QStringList>("flags"); // txtBeeld1(0..3)
    QTest::addColumn<QString>("total");

    // The flags go by column, not by card: card 0 let go over column 1 sets the second flag.
    QTest::newRow("right drop") << QStringList{"0>1"} << "P" << QStringList{"0", "1", "0", "0"} << "1";
    QTest::newRow("wrong drop") << QStringList{"0>2"} << "R" << QStringList{"0", "0", "0", "0"} << "0";
    QTest::newRow("every wrong target") << QStringList{"1>0", "1>1", "1>2"} << "RRR" << QStringList{"0", "0", "0", "0"}
                                        << "0";
    QTest::newRow("no card picked up") << QStringList{"-1"} << "R" << QStringList{"0", "0", "0", "0"} << "0";
    // A card dropped again where it already lies is still a right drop, but the total must stay 1.
    // The score goes by filled columns, not by good drops.
    QTest::newRow("same card twice") << QStringList{"2>2", "2>2"} << "PP" << QStringList{"0", "0", "1", "0"} << "1";
    QTest::newRow("all four") << QStringList{"3>0", "0>1", "2>2", "1>3"} << "PPPC" << QStringList{"1", "1", "1", "1"}
                              << "4";
    // Once the round is complete, each further right drop answers Complete again, and the total
    // stays at 4.
    QTest::newRow("right drop after the round is complete")
        << QStringList{"3>0", "0>1", "2>2", "1>3", "2>2", "0>1"} << "PPPCCC" << QStringList{"1", "1", "1", "1"} << "4";
    QTest::newRow("wrong drop after the round is complete")
        << QStringList{"3>0", "0>1", "2>2", "1>3", "2>0"} << "PPPCR" << QStringList{"1", "1", "1", "1"} << "4";
    QTest::newRow("a wrong drop between right ones")
        << QStringList{"0>1", "1>0", "1>3"} << "PRP" << QStringList{"0", "1", "0", "1"} << "2";
    QTest::newRow("over its own target, let go over another")
        << QStringList{"0>1>2"} << "R" << QStringList{"0", "0", "0", "0"} << "0";
    QTest::newRow("over another target, let go over its own")
        << QStringList{"0>2>1"} << "P" << QStringList{"0", "1", "0", "0"} << "1";
    // The move "0" only picks a card up and has no drop, so there is one letter for two moves.
    QTest::newRow("the card pressed last counts")
        << QStringList{"0", "3>0"} << "P" << QStringList{"1", "0", "0", "0"} << "1";
}

void OefeningTest::dropSequences()
{
    QFETCH(QStringList, moves);
    QFETCH(QString, drops);
    QFETCH(QStringList, flags);
    QFETCH(QString, total);
    Oefening oefening = dealt(1, 1, 3);

    QList<Drop> done;
    for (const QString &move : moves) {
        QStringList parts = move.split('>');
        // Splitting "-1" would leave the minus sign in the column, so it's taken off here and the
        // only part left is column 1. No card is picked up in this branch.
        if (move.startsWith('-')) {
            parts = {move.mid(1)};
        } else {
            // takeFirst removes the card from the parts, so that only columns remain. For "0>2>1"
            // that leaves 2 and 1: both are passed over and the drop is on 1.
            oefening.pickCard(parts.takeFirst().toInt());
            QCOMPARE(oefening.txtKeuze(), Oefening::cardTag(move.left(1).toInt()));
        }
        for (const QString &over : parts)
            oefening.dragOver(over.toInt());
        if (!parts.isEmpty())
            done << oefening.drop(parts.last().toInt());
    }
    QCOMPARE(dropNames(done), drops);
    QStringList shown;
    for (int j = 0; j < 4; ++j)
        shown << oefening.txtBeeld1(j);
    QCOMPARE(shown, flags);
    QCOMPARE(oefening.txtTotaal(), total);
    // Complete has to agree with the total in both directions: not true before the fourth card,
    // and not false after it.
    QCOMPARE(oefening.complete(), total == "4");
}

void OefeningTest::newExerciseStartsAtNought()
{
    Oefening oefening = dealt(2, 2, 1);
    for (int k = 0; k < 4; ++k) {
        oefening.pickCard(k);
        for (int j = 0; j < 4; ++j) {
            // The column is found by its tag and not taken from a table, so this plays any deal to
            // its end.
            if (oefening.doelTag(j) == Oefening::cardTag(k)) {
                oefening.dragOver(j);
                oefening.drop(j);
            }
        }
    }
    // Without a full round first, the checks after the reset could pass on an exercise that had
    // nothing to clear.
    QVERIFY(oefening.complete());
    oefening.reset();
    QCOMPARE(oefening.txtTotaal(), QString("0"));
    QCOMPARE(oefening.txtKeuze(), QString("0"));
    QCOMPARE(oefening.txtKeuze2(), QString("0"));
    for (int j = 0; j < 4; ++j)
        QCOMPARE(oefening.txtBeeld1(j), QString("0"));
    QVERIFY(!oefening.complete());
}

// The file as read now and the reading the game dealt from last: "both"
// serves both levels, "level 1" only level 1, "none" is too short to serve
// either.
void OefeningTest::playOnAfterABrokenFile_data()
{
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("lastGood");
    QTest::addColumn<int>("lastGoodLevel");
    QTest::addColumn<bool>("dealtBefore");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("fallback"); // the default theme's reading, at the start; "absent": none given
    QTest::addColumn<PlayOn::Reading>("reading");
    QTest::addColumn<int>("playedLevel");
    QTest::addColumn<PlayOn::Message>("message");

    using R = PlayOn::Reading;
    using M = PlayOn::Message;
    QTest::newRow("first start, good file") << "both"
                                            << "none" << 1 << false << 2 << "absent" << R::New << 2 << M::None;
    QTest::newRow("first start, no good file") << "none"
                                               << "none" << 1 << false << 1 << "absent" << R::New << 1 << M::Fatal;
    // A remembered level 2 and a teacher's file of six fields a line: level 1.
    QTest::newRow("first start, file serves the other level only")
        << "level 1"
        << "none" << 1 << false << 2 << "absent" << R::New << 1 << M::OtherLevel;
    // A remembered theme broken since: the default theme, told once.
    QTest::newRow("start, remembered theme broken, the default serves the level")
        << "none"
        << "none" << 1 << false << 2 << "both" << R::Fallback << 2 << M::OtherTheme;
    QTest::newRow("start, remembered theme broken, the default serves the other level")
        << "none"
        << "none" << 1 << false << 2 << "level 1" << R::Fallback << 1 << M::OtherTheme;
    // A file that can serve some level goes before the default theme, even when the default could
    // serve the level asked for.
    QTest::newRow("start, remembered theme serves the other level: its own pairs first")
        << "level 1"
        << "none" << 1 << false << 2 << "both" << R::New << 1 << M::OtherLevel;
    QTest::newRow("start, remembered theme and the default both broken")
        << "none"
        << "none" << 1 << false << 1 << "none" << R::New << 1 << M::Fatal;
    QTest::newRow("during play, good file") << "level 1"
                                            << "both" << 2 << true << 1 << "absent" << R::New << 1 << M::None;
    // The new file wins here too: its level 1 is played although the last good reading could have
    // gone on at level 2.
    QTest::newRow("during play, new file serves the other level")
        << "level 1"
        << "both" << 2 << true << 2 << "absent" << R::New << 1 << M::OtherLevel;
    // The last good reading was made for level 1 and is played at level 2. What counts is what its
    // lines can serve, not the level it was read for.
    QTest::newRow("during play, new file broken, last good serves the level")
        << "none"
        << "both" << 1 << true << 2 << "absent" << R::LastGood << 2 << M::SameLevel;
    QTest::newRow("during play, new file broken, last good serves the other level")
        << "none"
        << "level 1" << 1 << true << 2 << "absent" << R::LastGood << 1 << M::OtherLevel;
    QTest::newRow("during play, new file broken, level 1 asked, last good level 1")
        << "none"
        << "level 1" << 1 << true << 1 << "absent" << R::LastGood << 1 << M::SameLevel;
    // Once a round was dealt, the pairs before go on, not the default.
    QTest::newRow("during play, new theme broken, a default given")
        << "none"
        << "both" << 1 << true << 2 << "both" << R::LastGood << 2 << M::SameLevel;
}

void OefeningTest::playOnAfterABrokenFile()
{
    QFETCH(QString, fresh);
    QFETCH(QString, lastGood);
    QFETCH(int, lastGoodLevel);
    QFETCH(bool, dealtBefore);
    QFETCH(int, level);
    QFETCH(QString, fallback);
    QFETCH(PlayOn::Reading, reading);
    QFETCH(int, playedLevel);
    QFETCH(PlayOn::Message, message);

    const auto reads = [](const QString &kind, int atLevel) {
        // Any other kind gives fourteen lines, one short of what either level needs. "absent" ends
        // up here as well, but that reading isn't used: choosePlayOn gets a null pointer for it.
        const QByteArray bytes = kind == "both"      ? pairsBytes(15)
                                 : kind == "level 1" ? pairsBytes(15, 6)
                                                     : pairsBytes(14);
        PairsFile paren;
        QString error;
        const bool ok = paren.read(bytes, QStringLiteral("plonkies.txt"), atLevel, &error);
        // A reading that fails says why.
        if (!ok && error.isEmpty())
            qFatal("a failed reading without a message");
        // A failed reading is returned as well, because the choice has to look at it: a file of
        // six fields read for level 2 fails, yet it can still serve level 1.
        return paren;
    };
    const PairsFile now = reads(fresh, level);
    const PairsFile before = reads(lastGood, lastGoodLevel);
    const PairsFile byDefault = reads(fallback, level);
    const PlayOn playOn = spel::choosePlayOn(now, before, dealtBefore, level,
                                             fallback == "absent" ? nullptr : &byDefault);
    // The message is compared first. After Fatal the row's reading and level are only filler and
    // aren't looked at.
    QCOMPARE(playOn.message, message);
    // Nothing is dealt after a fatal message.
    if (message == PlayOn::Message::Fatal)
        return;
    QCOMPARE(playOn.reading, reading);
    QCOMPARE(playOn.level, playedLevel);
    // Whatever it plays on from serves the level it plays at.
    const PairsFile &played = playOn.reading == PlayOn::Reading::New        ? now
                              : playOn.reading == PlayOn::Reading::LastGood ? before
                                                                            : byDefault;
    QVERIFY(played.serves(playOn.level));
}

// A run of set-ups over a pairs file that changes between them. Each round
// says what the theme's file is then and what the set-up did: "fatal", or
// the level dealt, "default" when the default theme was dealt instead, and
// "told <words>" when the round tells something new.
void OefeningTest::dealerOverRounds_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("fallback"); // the default theme's file at the start; empty: none to give way to
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("outcomes");
    // The last round is silent although the file was mended in between: the same trouble is told
    // once in a run, not once each time it comes back.
    QTest::newRow("a file that breaks in play is told once, and mended is dealt again")
        << 1 << "good" << QStringList{"good", "broken", "broken", "good", "broken"}
        << QStringList{"1", "1 told met de paren van daarvoor", "1", "1", "1"};
    QTest::newRow("level 2 in play, the file turns level 1 only")
        << 2 << "good" << QStringList{"good", "six", "six"}
        << QStringList{"2", "1 told speelt verder op niveau 1", "1"};
    QTest::newRow("a remembered level 2 the file can't serve starts at level 1")
        << 2 << "good" << QStringList{"six", "six"} << QStringList{"1 told speelt verder op niveau 1", "1"};
    QTest::newRow("a remembered theme that broke starts with the default")
        << 1 << "good" << QStringList{"broken"} << QStringList{"1 default told begint met het thema"};
    // Two things give way at once, the theme and the level, but only the theme is told: one round
    // brings at most one message.
    QTest::newRow("a remembered theme that is gone starts with the default")
        << 2 << "six" << QStringList{"gone"} << QStringList{"1 default told begint met het thema"};
    QTest::newRow("broken, with no default to give way to") << 1 << "" << QStringList{"broken"} << QStringList{"fatal"};
    QTest::newRow("broken, and the default too") << 1 << "broken" << QStringList{"broken"} << QStringList{"fatal"};
    QTest::newRow("the default is only given way to at the start")
        << 1 << "good" << QStringList{"good", "gone"} << QStringList{"1", "1 told met de paren van daarvoor"};
}

void OefeningTest::dealerOverRounds()
{
    QFETCH(int, level);
    QFETCH(QString, fallback);
    QFETCH(QStringList, files);
    QFETCH(QStringList, outcomes);
    const QString theme = QStringLiteral("/themas/kapot/Data/plonkies.txt");
    const QString byDefault = QStringLiteral("/plonkies/Data/plonkies.txt");
    // The table stands in for the disk, so the two paths are only keys and need no files. It's
    // declared before the dealer that reads through it and so outlives it.
    QHash<QString, QString> onDisk;
    if (!fallback.isEmpty())
        onDisk[byDefault] = fallback;
    spel::Dealer dealer = dealerOver(&onDisk);
    for (int round = 0; round < files.size(); ++round) {
        onDisk[theme] = files[round];
        spel::Dealer::Ask ask;
        ask.pairsFile = theme;
        ask.level = level;
        // The default is offered in every round, also after one was dealt. It's then up to the
        // dealer to leave it alone, which the last row checks.
        if (!fallback.isEmpty()) {
            ask.fallbackFile = byDefault;
            ask.fallbackName = QStringLiteral("Plonkies");
        }
        const spel::Dealer::Reading reading = dealer.read(ask);
        QString outcome;
        if (reading.fatal) {
            QVERIFY(!reading.fatalMessage.isEmpty());
            outcome = QStringLiteral("fatal");
        } else {
            outcome = QString::number(reading.level);
            if (reading.fellBack)
                outcome += QStringLiteral(" default");
            // The round is dealt: every card from the reading chosen.
            dealer.KiesReeks();
            for (int k = 0; k < 4; ++k)
                QVERIFY(!dealer.LaadKaart(k).beeld.isEmpty());
            dealer.SchikDoelen();
            // Tells the dealer that the round really went on the table. From then on a file that
            // breaks gives way to the pairs played before, and no longer to the default theme.
            dealer.dealt();
            // When the earlier pairs are played on, the source is still the theme's path; only
            // giving way to the default changes it.
            QCOMPARE(dealer.source(), reading.fellBack ? byDefault : theme);
            QCOMPARE(dealer.pairs().level(), reading.level);
        }
        // Taking the problems also empties the list, so what is found here belongs to this round
        // alone.
        const QStringList told = dealer.takeProblems();
        QVERIFY2(told.size() <= 1, qPrintable(told.join(" / ")));
        const QString expected = outcomes[round];
        const int toldAt = expected.indexOf(QLatin1String(" told "));
        if (toldAt >= 0) {
            QVERIFY2(!told.isEmpty(), qPrintable(QString("round %1 told nothing").arg(round + 1)));
            // Only the words after " told ", six characters with its spaces, have to occur in the
            // message. They're then added to the outcome, so the comparison below covers the level
            // and the default while the rest of the message stays free.
            QVERIFY2(told.first().contains(expected.mid(toldAt + 6)), qPrintable(told.first()));
            outcome += expected.mid(toldAt);
        } else {
            QVERIFY2(told.isEmpty(), qPrintable(QString("round %1 told: %2").arg(round + 1).arg(told.join(" / "))));
        }
        QCOMPARE(outcome, expected);
        // A fatal reading ends the game, so no later round may follow it.
        if (reading.fatal)
            break;
    }
}

// A picture that can't be loaded ends the start; in play the child plays on,
// told once, with the earlier reading of the picture when one was kept.
void OefeningTest::dealerPictureThatBreaks()
{
    const QHash<QString, QString> onDisk{{QStringLiteral("paren.txt"), QStringLiteral("good")}};
    spel::Dealer dealer = dealerOver(&onDisk);
    spel::Dealer::Ask ask;
    ask.pairsFile = QStringLiteral("paren.txt");
    QVERIFY(!dealer.read(ask).fatal);
    // Before any round is dealt the message is returned, for the caller to end the start with.
    // Nothing is put among the problems, which the empty list below confirms.
    const QString atStart = dealer.pictureFailed(7, QStringLiteral("het bestand bestaat niet"), false);
    QVERIFY(atStart.contains(QLatin1String("paren.txt")));
    QVERIFY(atStart.contains(QLatin1String("Regel 7, niveau 1: het bestand bestaat niet")));
    QVERIFY(dealer.takeProblems().isEmpty());

    dealer.dealt();
    QVERIFY(dealer.pictureFailed(7, QStringLiteral("kapot"), true).isEmpty());
    QVERIFY(dealer.pictureFailed(7, QStringLiteral("kapot"), true).isEmpty());
    QVERIFY(dealer.pictureFailed(8, QStringLiteral("kapot"), false).isEmpty());
    const QStringList told = dealer.takeProblems();
    QCOMPARE(told.size(), 2);
    QVERIFY(told[0].endsWith(QLatin1String("met de vorige afbeelding.")));
    QVERIFY(told[1].endsWith(QLatin1String("zonder deze afbeelding.")));
    // Told once in the run, not once a round.
    QVERIFY(dealer.pictureFailed(7, QStringLiteral("kapot"), true).isEmpty());
    QVERIFY(dealer.takeProblems().isEmpty());

    // A kept picture lasts through one newRound and is gone after the second. Finding it in
    // between doesn't make it last longer.
    spel::StandIns<QString> standIns;
    standIns.keep(QStringLiteral("a.svg"), QStringLiteral("eerste"));
    standIns.newRound();
    QCOMPARE(standIns.find(QStringLiteral("a.svg")), QStringLiteral("eerste"));
    standIns.newRound();
    QVERIFY(standIns.find(QStringLiteral("a.svg")).isEmpty());
}

// A fault's message counts in plain Dutch: one line, one field.
void OefeningTest::faultsCountInWords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("told");
    QByteArray oneField = pairsBytes(15);
    oneField.replace("\\Beeld\\a3.svg|\\Beeld\\b3.svg|\\Beeld\\aa3.svg|\\Beeld\\bb3.svg|a3|b3|aa3|bb3",
                     "\\Beeld\\a3.svg");
    QByteArray fiveFields = pairsBytes(15);
    // Taking off the last three names leaves four pictures and one name, five fields. The bar
    // before a3 keeps a13 from matching.
    fiveFields.replace("|a3|b3|aa3|bb3", "|a3");
    QTest::newRow("one line") << pairsBytes(1) << 1 << "Het heeft 1 regel; er zijn er minstens 15 nodig.";
    QTest::newRow("fourteen lines") << pairsBytes(14) << 1 << "Het heeft 14 regels; er zijn er minstens 15 nodig.";
    QTest::newRow("no line") << QByteArray() << 1 << "Het heeft 0 regels; er zijn er minstens 15 nodig.";
    QTest::newRow("a line of one field")
        << oneField << 1 << "Regel 3 heeft 1 veld; voor niveau 1 (gemakkelijk) zijn er minstens 6 nodig.";
    QTest::newRow("a line of five fields")
        << fiveFields << 1 << "Regel 3 heeft 5 velden; voor niveau 1 (gemakkelijk) zijn er minstens 6 nodig.";
    QTest::newRow("level 2, six fields") << pairsBytes(15, 6) << 2
                                         << "Regel 1 heeft 6 velden; voor niveau 2 (moeilijker) zijn er minstens 8 "
                                            "nodig.";
}

void OefeningTest::faultsCountInWords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, level);
    QFETCH(QString, told);
    PairsFile paren;
    QString error;
    QVERIFY(!paren.read(bytes, QStringLiteral("plonkies.txt"), level, &error));
    // Only the last paragraph is compared, the one after the blank line. What the message says
    // before it, such as which file it is about, isn't fixed here.
    QVERIFY2(error.endsWith(QStringLiteral("\n\n") + told), qPrintable(error));
}

void OefeningTest::scanOrder_data()
{
    QTest::addColumn<QString>("placedCards");   // the cards placed, by their place in the column
    QTest::addColumn<QString>("filledTargets"); // the targets that hold one
    QTest::addColumn<int>("inHand");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("order");

    QTest::newRow("a new round: the cards top to bottom") << ""
                                                          << "" << -1 << false << "c0 c1 c2 c3";
    QTest::newRow("placed cards are left out") << "02"
                                               << "13" << -1 << false << "c1 c3";
    // The way back carries the card in hand as its index, hence back2. It comes after the targets,
    // so a child can always put the card down again.
    QTest::newRow("a card in hand: the targets, then back") << ""
                                                            << "" << 2 << false << "t0 t1 t2 t3 back2";
    QTest::newRow("filled targets are left out") << "1"
                                                 << "0" << 3 << false << "t1 t2 t3 back3";
    QTest::newRow("the last card in hand") << "013"
                                           << "023" << 2 << false << "t1 back2";
    QTest::newRow("complete: Nog eens alone") << "0123"
                                              << "0123" << -1 << true << "again";
}

void OefeningTest::scanOrder()
{
    QFETCH(QString, placedCards);
    QFETCH(QString, filledTargets);
    QFETCH(int, inHand);
    QFETCH(bool, complete);
    QFETCH(QString, order);
    // The round is filled in by hand, without an exercise behind it, so the order is tested apart
    // from the rules of play. What a row doesn't mention keeps the value a new Round has.
    spel::Scanner::Round round;
    for (const QChar c : placedCards)
        round.cardPlaced[c.digitValue()] = true;
    for (const QChar c : filledTargets)
        round.targetFilled[c.digitValue()] = true;
    round.inHand = inHand;
    round.complete = complete;
    QStringList names;
    for (const spel::Scanner::Item &item : spel::Scanner::playOrder(round)) {
        using Kind = spel::Scanner::Kind;
        const char *kind = item.kind == Kind::Card     ? "c"
                           : item.kind == Kind::Target ? "t"
                           : item.kind == Kind::Back   ? "back"
                                                       : "again";
        // Nog eens belongs to no card or column, so its index is left out of the name.
        names << QString::fromLatin1(kind) + (item.kind == Kind::Again ? QString() : QString::number(item.index));
    }
    QCOMPARE(names.join(' '), order);
}

void OefeningTest::switchPlay_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("trace");

    // Switch 1 steps and switch 2 chooses. The waits of 400 matter: the 1:200 straight after
    // Wrong1 does nothing, and only the one after the wait moves on to t2. The 1:50 further on is
    // too short to step.
    QTest::newRow("two switches: a whole round, and the next")
        << "two 1:200 +400 2:200 +400 2:200 +400 2:200 +400 2:200 1:200 +400 1:200 2:200 +400 1:200 2:200 "
           "+400 1:200 1:200 2:200 +400 2:200 +400 1:50 1:200 2:200 +400 2:200 +400 2:200 +400 2:200"
        << "c0 c1 Pick1 t0 Right0 c0 Pick0 t1 Wrong1 t1 t2 Right2 c2 c3 Pick3 t1 t3 back Back c2 Pick2 t1 t3 "
           "Right3 c3 Pick3 t1 Right1 again Deal c0";
    QTest::newRow("two switches: nothing moves by itself") << "two +60000 2:200"
                                                           << "c0 Pick0 t0";
    // The first item of a scan stays half as long again: 3000 at one:2000, the ones after it 2000.
    // A new scan begins at the release that chose, so after the pick at 5200 t1 lights at 8200.
    QTest::newRow("one switch: steps, a longer first item, picks and drops")
        << "one:2000 +2999 +1 +2000 1:200 +3000 1:250 +3000 +2000 +2000 1:200"
        << "c0 c1 c2 Pick2 t0 t1 Wrong1 t0 t1 t2 t3 Right3 c0";
    QTest::newRow("one switch: the item lit as the switch went down is chosen") << "one:1000 +1400 1:200"
                                                                                << "c0 c1 Pick0 t0";
    // The press that ends the rest chooses nothing. Its release lights c0 afresh with the full
    // first time, so c1 comes 1499 + 1 later.
    QTest::newRow("one switch: rests after three passes, the next press only starts it again")
        << "one:1000 +30000 1:200 +1499 +1 1:200"
        << "c0 c1 c2 c3 c0 c1 c2 c3 c0 c1 c2 c3 rest c0 c1 Pick1 t0";
    // Held for 99 a switch does nothing, held for exactly 100 it chooses. Of the six presses only
    // two get through: two are too short and two come too soon after a choice.
    QTest::newRow("bounce and a second press are ignored") << "one:5000 1:50 1:99 1:100 1:200 +50 1:200 +100 1:200"
                                                           << "c0 Pick0 t0 Wrong0 t0";
    QTest::newRow("two switches: a step press too short, and a choice pressed twice")
        << "two 1:99 2:20 1:100 2:150 2:150 +300 2:150"
        << "c0 c1 Pick1 t0 Right0 c0";
    QTest::newRow("one switch: each item waits for its name")
        << "one:1000 voice +1500 +2000 e e +999 +1 +3000 +1000 +1 +999"
        << "c0 c1 c2 c3 c0";
    // Changing the mode with Nog eens lit starts the scan again, so the trace has again four
    // times: after the last drop, after one:2000, and at its two passes of 3000 and 2000.
    QTest::newRow("one switch: Nog eens alone, then the next round")
        << "two 2:200 +400 1:200 1:200 2:200 +400 2:200 +400 2:200 +400 2:200 +400 1:200 2:200 +400 2:200 +400 "
           "2:200 "
           "one:2000 +3000 +2000 1:200 +3000"
        << "c0 Pick0 t0 t1 t2 Right2 c1 Pick1 t0 Right0 c2 Pick2 t1 t3 Right3 c3 Pick3 t1 Right1 again "
           "again again again Deal c0 c1";
    QTest::newRow("off: nothing lit, nothing chosen") << "off 1:200 +10000 2:200 e"
                                                      << "";
}

void OefeningTest::switchPlay()
{
    QFETCH(QString, script);
    QFETCH(QString, trace);
    // Each row starts with a new deal, a scanner of its own and the clock at nought, so no row
    // depends on the one before it.
    SwitchPlay play;
    play.run(script);
    QCOMPARE(play.trace.join(' '), trace);
}

// This main makes only a QCoreApplication, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(OefeningTest)
#include "tst_oefening.moc"
