// Memory over a morning of play and the time of a theme switch: the game as
// a child meets it (the intro, the name prompt, the music, the voice), then
// rounds played by taps, a card and then its target, "Nog eens ?" after each,
// and every tenth round a new theme chosen in the settings panel, until the
// board is painted after "Sluiten".
//
// usage: bench_rounds [ROUNDS, default 300]
// Prints "first MB", "after N MB" at checkpoints, the heap's share of it,
// and the theme switches' times.
#include "board/frmPlonkies.h"
#include "board/frmPlonkiesUi.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Image.h"

#include "Footprint.h"

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <malloc.h>

using namespace screens;

namespace {
// From the kernel's summary, which is small: reading the whole of smaps
// would leave its own megabyte in the heap between checkpoints.
double residentMB()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    char line[256];
    while (rollup.readLine(line, sizeof line) > 0) {
        if (qstrncmp(line, "Rss:", 4) == 0)
            return QByteArray(line + 4).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

double heapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) / (1 << 20);
}

// The time a child waits between taps: long enough for the voice's
// synthesis of a name to be done, so what it keeps is kept.
void waitAMoment()
{
    footprint::runFor(40);
}

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    waitAMoment();
}

bool playRound(board::frmPlonkies &w)
{
    const board::frmPlonkiesUi &ui = w.ui();
    for (int j = 0; j < board::frmPlonkies::Cards; ++j) {
        const int card = w.oefening().doelTag(j).toInt() - 1;
        if (card < 0)
            return false;
        tap(ui.imgBeeld1[card]);
        tap(ui.imgBeeld2[j]);
    }
    return w.oefening().complete();
}

void paintNow(QWidget &w)
{
    QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(w.window(), QEvent::UpdateRequest);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 300;

    Programma programma;
    frmIntro intro(programma, 500);
    intro.show();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            dialog->setTextValue(QStringLiteral("Sanne"));
            dialog->accept();
            answer.stop();
        }
    });
    answer.start(100);
    footprint::runFor(9000); // the intro, the prompt, the instruction spoken and ended
    board::frmPlonkies *w = programma.hoofdvenster();
    if (!w || !w->isVisible()) {
        fprintf(stderr, "bench_rounds: the board did not show\n");
        return 1;
    }
    const double first = residentMB();
    printf("first %.1f heap %.1f\n", first, heapMB());
    fflush(stdout);

    const board::frmPlonkiesUi &ui = w->ui();
    const int themes = ui.cboThema->count();
    QList<double> switches, firstVisits;
    QList<bool> visited(themes, false);
    visited[qMax(0, ui.cboThema->currentIndex())] = true;
    for (int round = 1; round <= rounds; ++round) {
        if (!playRound(*w)) {
            fprintf(stderr, "bench_rounds: round %d was not completed\n", round);
            return 1;
        }
        if (round % 10 == 0 && themes > 1) {
            tap(ui.imgInstellen);
            const int next = (ui.cboThema->currentIndex() + 1) % themes;
            ui.cboThema->setCurrentIndex(next);
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(ui.cmdInstellen, Qt::LeftButton);
            paintNow(*w);
            const double ms = timer.nsecsElapsed() / 1e6;
            switches << ms;
            if (!visited[next]) {
                visited[next] = true;
                firstVisits << ms;
            }
            waitAMoment();
        } else {
            tap(ui.cmdOpnieuw);
        }
        if (round == 1 || round == 9 || round == 10 || round == 30 || round == 100 || round == 200 || round == rounds) {
            printf("after %d %.1f heap %.1f\n", round, residentMB(), heapMB());
            fflush(stdout);
        }
    }
    if (!switches.isEmpty()) {
        printf("switches %d themes %d median %.1f ms slowest %.1f ms first visits median %.1f ms slowest %.1f ms\n",
               int(switches.size()), themes, median(switches), *std::max_element(switches.cbegin(), switches.cend()),
               median(firstVisits),
               firstVisits.isEmpty() ? 0.0 : *std::max_element(firstVisits.cbegin(), firstVisits.cend()));
    }
    footprint::printResident();
    return 0;
}
