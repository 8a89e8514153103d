// The picture library's index and a theme's thema.txt, parsed without a
// window or a file.
#include "spel/Bibliotheek.h"

#include <QtTest>

// Checks the two text parsers table by table: Qt Test runs each test slot once per row of the slot
// whose name adds "_data", and QFETCH picks the columns up by name and type. In the index and
// theme tables, the error column decides what is expected: empty means the parser must succeed,
// otherwise it must return false with a reason that starts with that text. The search test parses
// one fixed line and tries its rows on the resulting picture.
class BibliotheekTest : public QObject
{
    Q_OBJECT
private slots:
    void index_data();
    void index();
    void search_data();
    void search();
    void themeInfo_data();
    void themeInfo();
};

void BibliotheekTest::index_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names"); // the full names read, in order
    QTest::addColumn<QString>("error");     // the start of the reason, or empty

    // Both lines end in CRLF, the blank line between them is skipped, and the second picture has
    // an empty list of search words.
    QTest::newRow("two pictures and a comment")
        << QByteArray("# comment\r\nkoe.svg|de koe|koe|boerderij,melk\r\n\r\nei.svg|het ei|ei|\r\n")
        << QStringList{"de koe", "het ei"} << QString();
    QTest::newRow("a name of two words") << QByteArray("korte-broek.svg|de korte broek|korte broek|kleren\n")
                                         << QStringList{"de korte broek"} << QString();
    // The single bytes FC and EF must arrive as the same letters that the expected name spells in
    // UTF-8 as C3 BC and C3 AF.
    QTest::newRow("windows-1252") << QByteArray("pinguin.svg|de ping\xfc\xefn|ping\xfc\xefn|ijs\n")
                                  << QStringList{QString::fromUtf8("de ping\xc3\xbc\xc3\xafn")} << QString();
    // The last field may be empty but its separator must be there: "ei|" above passes, while this
    // line stops at three fields.
    QTest::newRow("three fields") << QByteArray("koe.svg|de koe|koe\n") << QStringList()
                                  << "regel 1 van de bibliotheek: 3 velden";
    QTest::newRow("no article") << QByteArray("# x\nkoe.svg|koe|koe|\n") << QStringList()
                                << "regel 2 van de bibliotheek: \"koe\"";
    // The full name has to be the article followed by the third field; "de koe" does not go with
    // "kip".
    QTest::newRow("another name") << QByteArray("koe.svg|de koe|kip|\n") << QStringList()
                                  << "regel 1 van de bibliotheek: \"de koe\"";
    QTest::newRow("a path, not a file name")
        << QByteArray("../koe.svg|de koe|koe|\n") << QStringList() << "regel 1 van de bibliotheek: \"../koe.svg\"";
    QTest::newRow("a backslash path") << QByteArray("\\Beeld\\koe.svg|de koe|koe|\n") << QStringList()
                                      << "regel 1 van de bibliotheek: \"\\Beeld";
}

void BibliotheekTest::index()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    QList<spel::LibraryPicture> pictures;
    QString reason;
    QCOMPARE(spel::parseLibraryIndex(bytes, &pictures, &reason), error.isEmpty());
    QVERIFY2(reason.startsWith(error), qPrintable(reason));
    QStringList read;
    for (const auto &p : pictures)
        read << p.fullName;
    // Compared after a failure too: those rows expect an empty list.
    QCOMPARE(read, names);
}

void BibliotheekTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("the name") << "koe" << true;
    QTest::newRow("its start, in capitals") << "KO" << true;
    QTest::newRow("a search word") << "melk" << true;
    QTest::newRow("a search word's start") << "boer" << true;
    // "oe" occurs in both "koe" and "boerderij", but only the start of a word counts.
    QTest::newRow("inside a word") << "oe" << false;
    QTest::newRow("the article") << "de" << false;
}

void BibliotheekTest::search()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QList<spel::LibraryPicture> pictures;
    QString error;
    // Must succeed before first() below, which needs a list that is not empty.
    QVERIFY(spel::parseLibraryIndex("koe.svg|de koe|koe|boerderij,melk\n", &pictures, &error));
    QCOMPARE(pictures.first().matches(text), found);
}

// In the override row the literal is split before "Anja", because the A is a hex digit and would
// otherwise be read as part of the \xae escape.
void BibliotheekTest::themeInfo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("error");

    QTest::newRow("name and picture") << QByteArray("naam|De boerderij\r\nbeeld|\\Beeld\\koe.svg\r\n") << "De boerderij"
                                      << "\\Beeld\\koe.svg" << QString();
    // The keys may come in either order, and an unknown one such as "maker" is no error.
    QTest::newRow("other keys skipped") << QByteArray("# x\nbeeld|\\Beeld\\koe.svg\nmaker|juf\nnaam|Dieren\n")
                                        << "Dieren"
                                        << "\\Beeld\\koe.svg" << QString();
    QTest::newRow("no name") << QByteArray("beeld|\\Beeld\\koe.svg\n") << QString() << QString()
                             << "thema.txt: de regel \"naam";
    // Shown as typed in every window: a right-to-left override turned the
    // Maker's title backwards.
    QTest::newRow("bidirectional controls left out")
        << QByteArray("naam|Juf \xe2\x80\xae"
                      "Anja\xe2\x80\xac's dieren\x01\nbeeld|\\Beeld\\koe.svg\n")
        << "Juf Anja's dieren"
        << "\\Beeld\\koe.svg" << QString();
    // Once the controls are dropped the name is empty, which gives the same error as a missing
    // line.
    QTest::newRow("a name of nothing but controls")
        << QByteArray("naam|\xe2\x80\xae\xe2\x80\x8f\nbeeld|\\Beeld\\koe.svg\n") << QString() << QString()
        << "thema.txt: de regel \"naam";
    QTest::newRow("no picture") << QByteArray("naam|Dieren\n") << QString() << QString() << "thema.txt: \"beeld";
    QTest::newRow("no leading backslash")
        << QByteArray("naam|Dieren\nbeeld|Beeld\\koe.svg\n") << QString() << QString() << "thema.txt: \"beeld";
    // Starts with a backslash as required, yet is refused for its ".." steps.
    QTest::newRow("out of the folder") << QByteArray("naam|Dieren\nbeeld|\\..\\..\\koe.svg\n") << QString() << QString()
                                       << "thema.txt: \"beeld";
}

void BibliotheekTest::themeInfo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(QString, error);
    spel::ThemeInfo info;
    QString reason;
    QCOMPARE(spel::parseThemeInfo(bytes, &info, &reason), error.isEmpty());
    QVERIFY2(reason.startsWith(error), qPrintable(reason));
    // Failing rows expect both fields empty, even where one line was good: "no picture" has a
    // valid name, which must not be left in info.
    QCOMPARE(info.name, name);
    QCOMPARE(info.picture, picture);
}

QTEST_GUILESS_MAIN(BibliotheekTest)
#include "tst_bibliotheek.moc"
