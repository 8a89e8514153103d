/*
 * Settles for each set-up what the round is dealt from and gathers what has to be told about it.
 * read() tries the chosen file, leaves the choice to choosePlayOn and replaces m_pairs only when
 * the new reading or the default theme's was chosen; otherwise the earlier reading stays in play.
 * pictureFailed() reports with the file and level that read() settled on, so it has to come after
 * it. Messages the game plays on past go through tellOnce(), those that end it are returned.
 */
#include "spel/Dealer.h"
#include "spel/PlayOn.h"

namespace spel {

Dealer::Dealer(PairsReader read)
    : m_read(std::move(read))
{
}

Dealer::Reading Dealer::read(const Ask &ask)
{
    m_asked = ask.pairsFile;
    PairsFile fresh;
    QString error;
    // The returned bool is not needed: the reading is judged by the levels it serves, and error
    // keeps the reason for the messages below.
    m_read(ask.pairsFile, ask.level, &fresh, &error);
    // At the start a remembered theme that can't be played gives way to the
    // default one; a start never ends on a remembered choice.
    PairsFile byDefault;
    // A chosen theme that still serves one of the two levels is kept; only one that serves neither
    // makes the default worth reading.
    const bool withFallback = !m_dealtBefore && !ask.fallbackFile.isEmpty() && ask.fallbackFile != ask.pairsFile
                              && !fresh.serves(1) && !fresh.serves(2);
    if (withFallback) {
        QString ignored;
        m_read(ask.fallbackFile, ask.level, &byDefault, &ignored);
    }
    const PlayOn playOn = choosePlayOn(fresh, m_pairs, m_dealtBefore, ask.level, withFallback ? &byDefault : nullptr);
    Reading reading;
    reading.level = playOn.level;
    if (playOn.message == PlayOn::Message::Fatal) {
        // Without a first good reading there is nothing to play.
        reading.fatal = true;
        reading.fatalMessage = error;
        return reading;
    }
    if (playOn.reading == PlayOn::Reading::New) {
        m_pairs = fresh;
        m_source = ask.pairsFile;
    } else if (playOn.reading == PlayOn::Reading::Fallback) {
        m_pairs = byDefault;
        m_source = ask.fallbackFile;
        // The pictures now come from the default theme, so a message about one must name that
        // file.
        m_asked = ask.fallbackFile;
        reading.fellBack = true;
    }
    m_pairs.setLevel(playOn.level);
    const QString level = PairsFile::levelName(playOn.level);
    if (playOn.message == PlayOn::Message::OtherLevel) {
        tellOnce(error + QStringLiteral("\n\nPlonkies speelt verder op %1.").arg(level));
    } else if (playOn.message == PlayOn::Message::SameLevel) {
        tellOnce(error + QStringLiteral("\n\nPlonkies speelt verder met de paren van daarvoor."));
    } else if (playOn.message == PlayOn::Message::OtherTheme) {
        tellOnce(error
                 + QStringLiteral("\n\nPlonkies begint met het thema \"%1\", op %2. Het gekozen thema blijft "
                                  "bewaard tot er een ander wordt gekozen.")
                       .arg(ask.fallbackName, level));
    }
    return reading;
}

QString Dealer::pictureFailed(int line, const QString &problem, bool earlierKept)
{
    const QString message = QStringLiteral("Plonkies kan een afbeelding uit het bestand met de paren niet laden.\n\n"
                                           "Bestand met de paren: %1\nRegel %2, niveau %3: %4")
                                .arg(m_asked)
                                .arg(line)
                                .arg(m_pairs.level())
                                .arg(problem);
    if (!m_dealtBefore)
        return message;
    tellOnce(message
             + (earlierKept ? QStringLiteral("\n\nPlonkies speelt verder met de vorige afbeelding.")
                            : QStringLiteral("\n\nPlonkies speelt verder zonder deze afbeelding.")));
    return QString();
}

void Dealer::tellOnce(const QString &message)
{
    // The whole text is the key, so a fault is told again once its line, level or reason differs.
    // Taking the problems empties m_problems but not m_told, which is why a repeat stays quiet in
    // later rounds.
    if (m_told.contains(message))
        return;
    m_told.insert(message);
    m_problems << message;
}

} // namespace spel
