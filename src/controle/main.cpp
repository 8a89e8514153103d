// plonkies-controle: checks a pairs file as the game reads it and lists every
// problem, one line each, so a teacher knows before the children play.
//
//   plonkies-controle PATH    PATH: the pairs file, or the folder that holds Data/plonkies.txt
//   plonkies-controle --help  the usage text (also -h)
//   exit status: 0 the file serves both levels (warnings allowed), 1 it does not, 2 usage error
#include "pairs/PairsCheck.h"
#include "pairs/Themes.h"
#include "spel/PairsFile.h"
#include "toolkit/sound/SpeechText.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace pairs;

namespace {
void say(std::FILE *to, const QString &line)
{
    std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
}

const char Usage[] = "gebruik: plonkies-controle BESTAND\n"
                     "  BESTAND: het bestand met de paren (Data/plonkies.txt),\n"
                     "  of de map die de map Data met plonkies.txt bevat";

const char Help[] = "Controleert een bestand met paren voor Plonkies, zoals het spel het leest, en\n"
                    "noemt elk probleem op een eigen regel: te weinig regels of velden, beeldjes die\n"
                    "niet gevonden worden of niet te gebruiken zijn, namen die te breed zijn, en een\n"
                    "beeldje of naam die twee keer in één ronde komt (regels r, r+3, r+6, r+9, r+12).\n"
                    "Beeldjes worden eerst gezocht naast de map Data van het bestand, dan in de map\n"
                    "van het programma. Een beeldje dat te bleek is voor het bord of de kolom geeft\n"
                    "een waarschuwing, en ook een paar voor niveau 2 (moeilijker) dat al een paar\n"
                    "voor niveau 1 is. Van de map van een thema wordt ook thema.txt gecontroleerd.\n"
                    "\n"
                    "  -h, --help  deze uitleg\n"
                    "\n"
                    "Afloop: 0 het bestand is goed voor beide niveaus, 1 het is dat niet of de map\n"
                    "van het thema heeft een probleem,\n"
                    "2 verkeerd gebruik of het bestand is niet te lezen.";

QString verdict(const PairsCheck &check, int level)
{
    return spel::PairsFile::levelName(level)
           + (check.serves(level) ? QStringLiteral(": in orde") : QStringLiteral(": niet in orde"));
}
} // namespace

int main(int argc, char *argv[])
{
    // No window opens; the names are measured in the game's font all the same,
    // which needs a GUI application, on any machine, with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h"))) {
        say(stdout, QString::fromUtf8(Usage) + QStringLiteral("\n\n") + QString::fromUtf8(Help));
        return 0;
    }
    if (args.size() != 2) {
        say(stderr, QString::fromUtf8(Usage));
        return 2;
    }
    QString path = args.at(1);
    // A theme's folder: its card in thema.txt is checked too.
    QStringList folderProblems;
    if (QFileInfo(path).isDir()) {
        folderProblems << pairs::Themes::infoProblems(path);
        path += QStringLiteral("/Data/plonkies.txt");
    }

    PairsCheck check;
    QString error;
    if (!check.run(path, &error)) {
        say(stderr, QStringLiteral("plonkies-controle: %1: %2").arg(path, error));
        return 2;
    }
    for (const PairsCheck::Problem &problem : check.problems())
        say(stdout, problem.describe());
    for (const QString &problem : std::as_const(folderProblems))
        say(stdout, problem);
    // The voice's table beside the pairs file: an entry it can't take is skipped.
    const QStringList voiceProblems = toolkit::speechtext::tableFileProblems(QFileInfo(path).absolutePath()
                                                                             + QStringLiteral("/Uitspraak.txt"));
    for (const QString &problem : voiceProblems)
        say(stdout, problem);
    say(stdout, verdict(check, 1) + QStringLiteral("; ") + verdict(check, 2));
    return check.serves(1) && check.serves(2) && folderProblems.isEmpty() && voiceProblems.isEmpty() ? 0 : 1;
}
