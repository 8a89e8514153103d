// plonkies-controle: checks a pairs file as the game reads it and lists every
// problem, one line each, so a teacher knows before the children play.
//
//   plonkies-controle PATH    PATH: the pairs file, or the folder that holds Data/plonkies.txt
//   exit status: 0 the file serves both levels, 1 it does not, 2 usage error
#include "board/PairsCheck.h"
#include "spel/PairsFile.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {
void say(std::FILE *to, const QString &line)
{
    std::fprintf(to, "%s\n", line.toLocal8Bit().constData());
}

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
    if (args.size() != 2) {
        say(stderr, QStringLiteral("gebruik: plonkies-controle BESTAND\n"
                                   "  BESTAND: het bestand met de paren (Data/plonkies.txt),\n"
                                   "  of de map die de map Data met plonkies.txt bevat"));
        return 2;
    }
    QString path = args.at(1);
    if (QFileInfo(path).isDir())
        path += QStringLiteral("/Data/plonkies.txt");

    PairsCheck check;
    QString error;
    if (!check.run(path, &error)) {
        say(stderr, QStringLiteral("plonkies-controle: %1: %2").arg(path, error));
        return 2;
    }
    for (const PairsCheck::Problem &problem : check.problems())
        say(stdout, problem.describe());
    say(stdout, verdict(check, 1) + QStringLiteral("; ") + verdict(check, 2));
    return check.serves(1) && check.serves(2) ? 0 : 1;
}
