#include "pairs/PairsCheck.h"
#include "pairs/Contrast.h"
#include "pairs/NameLabel.h"
#include "pairs/PairsReader.h"
#include "toolkit/controls/Colours.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QThreadPool>
#include <algorithm>
#include <future>
#include <iterator>
#include <memory>

namespace pairs {

using toolkit::Picture;

namespace {
using Paleness = QList<QPair<int, double>>;

const struct
{
    QColor colour;
    const char *name;
} Backgrounds[] = {{toolkit::Grey, "het grijze bord"}, {toolkit::PaleYellow, "de gele kolom"}};

// Each background a picture is too pale for, with the share that merges.
Paleness measure(const QImage &picture)
{
    const QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    Paleness tooPale;
    for (int b = 0; b < int(std::size(Backgrounds)); ++b) {
        const double share = contrast::mergedShare(shown, Backgrounds[b].colour);
        if (share > contrast::MaxMergedShare)
            tooPale.append({b, share});
    }
    return tooPale;
}

const QSize Judged(contrast::JudgedSize, contrast::JudgedSize);

// Measurements kept by the file's bytes for the program's run: the Maker
// checks again at every edit and a copied theme has the same pictures, and
// measuring is the slow part of a check. Main thread only.
QHash<QByteArray, Paleness> &measured()
{
    static QHash<QByteArray, Paleness> kept;
    return kept;
}
} // namespace

// A picture measured on a worker, its warnings put where a measure made
// in line would have put them.
struct PairsCheck::Pending
{
    std::shared_ptr<std::packaged_task<Paleness()>> task;
    std::future<Paleness> paleness;
    QByteArray key;
    qsizetype at = 0; // index in m_problems
    int line = 0, field = 0;
    QString literal;
    QString path; // kept as known when not empty
    Known known;
};

PairsCheck::PairsCheck() = default;
PairsCheck::~PairsCheck()
{
    // A worker still drawing must not outlive what it reports to.
    for (Pending &pending : m_pending)
        pending.paleness.wait();
}

QString PairsCheck::Problem::describe() const
{
    if (line == 0)
        return text;
    if (field < 0)
        return QStringLiteral("regel %1: %2").arg(line).arg(text);
    return QStringLiteral("regel %1, veld %2: %3").arg(line).arg(field).arg(text);
}

bool PairsCheck::run(const QString &pairsFile, QString *error)
{
    spel::PairsFile file;
    if (!loadPairs(pairsFile, &file, error))
        return false;
    QList<QStringList> lines;
    for (int line = 1; line <= file.lineCount(); ++line)
        lines << file.fields(line);
    check(pairsFile, lines);
    return true;
}

void PairsCheck::check(const QString &pairsFile, const QList<QStringList> &lines)
{
    m_pairsFile = pairsFile;
    m_problems.clear();
    m_seen.clear();
    m_judged.clear();
    checkLines(lines);
    // The report reads top to bottom, as the teacher reads her file.
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const Problem &a, const Problem &b) { return a.line < b.line; });
}

void PairsCheck::checkLines(const QList<QStringList> &lines)
{
    if (lines.size() < spel::PairsFile::LinesUsed) {
        add(Kind::FewLines, 0, -1,
            QStringLiteral("het bestand heeft %1; er zijn er minstens %2 nodig")
                .arg(spel::PairsFile::counted(int(lines.size()), "regel", "regels"))
                .arg(spel::PairsFile::LinesUsed),
            0);
    }
    const int count = qMin(int(lines.size()), int(spel::PairsFile::LinesUsed));
    for (int line = 1; line <= count; ++line) {
        const QStringList &fields = lines.at(line - 1);
        for (int level = 1; level <= 2; ++level) {
            if (fields.size() < spel::PairsFile::fieldsNeeded(level)) {
                // Too few for level 1 is too few for both: one report.
                add(Kind::FewFields, line, -1,
                    QStringLiteral("%1; voor %2 zijn er minstens %3 nodig")
                        .arg(spel::PairsFile::counted(int(fields.size()), "veld", "velden"),
                             spel::PairsFile::levelName(level))
                        .arg(spel::PairsFile::fieldsNeeded(level)),
                    level == 1 ? 0 : 2);
                break;
            }
            const int base = level == 1 ? 0 : 2;
            for (int member = 0; member < 2; ++member)
                checkPicture(line, base + member, fields.at(base + member), level);
            for (int member = 0; member < 2; ++member)
                checkName(line, base + 4 + member, fields.at(base + 4 + member), level);
        }
    }
    collectPaleness();
    checkRounds();
    checkLevelsDiffer(lines);
}

// "moeilijker" should deal other things than "gemakkelijk": a level-2 pair that
// is a level-1 pair of the file, either way round, plays the same at both.
// Two members are the same thing when their pictures or their names are.
void PairsCheck::checkLevelsDiffer(const QList<QStringList> &lines)
{
    struct Member
    {
        QString picture;
        QString name;
        bool same(const Member &other) const
        {
            return (!picture.isEmpty() && picture == other.picture) || (!name.isEmpty() && name == other.name);
        }
    };
    const auto member = [](const QStringList &fields, int picture) {
        return Member{fields.at(picture).trimmed().toLower().replace(QLatin1Char('/'), QLatin1Char('\\')),
                      fields.at(picture + 4).trimmed().toLower()};
    };
    const int count = qMin(int(lines.size()), int(spel::PairsFile::LinesUsed));
    for (int line = 1; line <= count; ++line) {
        const QStringList &hard = lines.at(line - 1);
        if (hard.size() < spel::PairsFile::fieldsNeeded(2))
            continue;
        const Member a2 = member(hard, 2);
        const Member b2 = member(hard, 3);
        for (int easyLine = 1; easyLine <= count; ++easyLine) {
            const QStringList &easy = lines.at(easyLine - 1);
            if (easy.size() < spel::PairsFile::fieldsNeeded(1))
                continue;
            const Member a1 = member(easy, 0);
            const Member b1 = member(easy, 1);
            if (!(a2.same(a1) && b2.same(b1)) && !(a2.same(b1) && b2.same(a1)))
                continue;
            const auto shown = [&hard](int picture) {
                return hard.at(picture + 4).trimmed().isEmpty() ? hard.at(picture) : hard.at(picture + 4).trimmed();
            };
            warn(Kind::SameAsLevel1, line, -1,
                 QStringLiteral("het paar \"%1\" en \"%2\" van %3 staat op regel %4 ook bij %5; kies voor "
                                "niveau 2 een ander paar")
                     .arg(shown(2), shown(3), spel::PairsFile::levelName(2))
                     .arg(easyLine)
                     .arg(spel::PairsFile::levelName(1)));
            m_problems.last().otherLine = easyLine;
            break; // once for each line, against the first such pair
        }
    }
}

bool PairsCheck::serves(int level) const
{
    for (const Problem &p : m_problems) {
        if (level == 1 ? p.level1 : p.level2)
            return false;
    }
    return true;
}

void PairsCheck::checkPicture(int line, int field, const QString &literal, int level)
{
    if (literal.isEmpty()) {
        add(Kind::NoPicture, line, field, QStringLiteral("geen beeldje opgegeven"), level);
        return;
    }
    const QString found = toolkit::Directories::findPicture(m_pairsFile, literal);
    const QFileInfo info(found);
    const auto known = m_known.constFind(found);
    if (!found.isEmpty() && known != m_known.cend() && info.isFile() && known->modified == info.lastModified()
        && known->size == info.size()) {
        m_seen.append({line, field, level, known->absolute, true, literal});
        if (!m_judged.contains(found)) {
            m_judged.insert(found);
            warnPale(Pending{{}, {}, {}, m_problems.size(), line, field, literal, {}, {}}, known->tooPale);
        }
        return;
    }
    QString path, problem;
    const Picture picture = loadPairsPicture(m_pairsFile, literal, &path, &problem);
    if (picture.isNull()) {
        add(Kind::BadPicture, line, field, problem, level);
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_seen.append({line, field, level, absolute, true, literal});
    // Judged once for each file, at the size the board shows it.
    if (m_judged.contains(path))
        return;
    m_judged.insert(path);
    QByteArray bytes, key;
    if (toolkit::readDataFile(path, toolkit::limits::BitmapPicture, &bytes, nullptr))
        key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    Pending pending{{}, {}, key, m_problems.size(), line, field, literal, {}, {}};
    if (path == found && info.isFile()) {
        pending.path = path;
        pending.known = {info.lastModified(), info.size(), absolute, {}};
    }
    if (!key.isEmpty() && measured().contains(key)) {
        judged(pending, measured().value(key));
        return;
    }
    if (key.isEmpty() || !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        judged(pending, measure(picture.image(Judged)));
        return;
    }
    // Drawing is the slow part of a theme's check: the drawings go to the other
    // cores while this one reads on. Nothing else draws this picture until the
    // check has collected it, and the check keeps the task, so the picture is
    // let go here, on its own thread.
    pending.task = std::make_shared<std::packaged_task<Paleness()>>(
        [picture] { return measure(picture.image(Judged)); });
    pending.paleness = pending.task->get_future();
    QThreadPool::globalInstance()->start([task = pending.task] { (*task)(); });
    m_pending.push_back(std::move(pending));
}

void PairsCheck::judged(const Pending &pending, const Paleness &tooPale)
{
    if (!pending.path.isEmpty()) {
        if (m_known.size() > 4000)
            m_known.clear();
        Known known = pending.known;
        known.tooPale = tooPale;
        m_known.insert(pending.path, known);
    }
    warnPale(pending, tooPale);
}

void PairsCheck::warnPale(const Pending &pending, const Paleness &tooPale)
{
    qsizetype at = pending.at;
    for (const auto &[b, share] : tooPale) {
        m_problems.insert(at++, warning(Kind::PalePicture, pending.line, pending.field,
                                        QStringLiteral("beeldje \"%1\" is te bleek voor %2: %3% ervan valt weg tegen "
                                                       "de achtergrond")
                                            .arg(pending.literal, QLatin1String(Backgrounds[b].name))
                                            .arg(qRound(share * 100))));
    }
}

// The workers' measures, latest first so that each goes in where it was due.
void PairsCheck::collectPaleness()
{
    for (auto pending = m_pending.rbegin(); pending != m_pending.rend(); ++pending) {
        const Paleness tooPale = pending->paleness.get();
        if (measured().size() > 4000)
            measured().clear();
        measured().insert(pending->key, tooPale);
        judged(*pending, tooPale);
    }
    m_pending.clear();
}

void PairsCheck::checkName(int line, int field, const QString &name, int level)
{
    if (name.trimmed().isEmpty()) {
        // The game deals it all the same, silent and blank under its picture.
        warn(Kind::NoName, line, field, QStringLiteral("geen naam opgegeven"));
        return;
    }
    m_seen.append({line, field, level, name.trimmed().toLower(), false, name});
    if (NameLabel::fits(name))
        return;
    add(Kind::WideName, line, field,
        QStringLiteral("de naam \"%1\" is te breed voor zijn vakje (%2 beeldpunten; er passen er %3)")
            .arg(name)
            .arg(NameLabel::textWidth(name))
            .arg(NameLabel::widthInPixels()),
        level);
}

// level 0: both levels.
void PairsCheck::add(Kind kind, int line, int field, const QString &text, int level)
{
    m_problems.append({line, field, text, level != 2, level != 1, kind});
}

void PairsCheck::warn(Kind kind, int line, int field, const QString &text)
{
    m_problems.append(warning(kind, line, field, text));
}

PairsCheck::Problem PairsCheck::warning(Kind kind, int line, int field, const QString &text)
{
    return {line, field, QStringLiteral("waarschuwing: ") + text, false, false, kind};
}

// Lines r, r + 3, r + 6, r + 9 and r + 12 meet on one board: a picture or a
// name twice among them shows twice, or leaves a card two partners.
void PairsCheck::checkRounds()
{
    for (qsizetype later = 0; later < m_seen.size(); ++later) {
        const Seen &b = m_seen.at(later);
        for (qsizetype earlier = 0; earlier < later; ++earlier) {
            const Seen &a = m_seen.at(earlier);
            if (a.level != b.level || a.picture != b.picture || a.line == b.line || a.line % 3 != b.line % 3
                || a.key != b.key)
                continue;
            const int first = (a.line - 1) % 3 + 1;
            add(b.picture ? Kind::RepeatPicture : Kind::RepeatName, b.line, b.field,
                QStringLiteral("%1 \"%2\" staat ook op regel %3 (veld %4); regels %5, %6, %7, %8 en %9 komen "
                               "samen in één ronde")
                    .arg(b.picture ? QStringLiteral("beeldje") : QStringLiteral("naam"), b.text)
                    .arg(a.line)
                    .arg(a.field)
                    .arg(first)
                    .arg(first + 3)
                    .arg(first + 6)
                    .arg(first + 9)
                    .arg(first + 12),
                b.level);
            m_problems.last().otherLine = a.line;
            m_problems.last().otherField = a.field;
            break; // once for each repeat, against its first showing
        }
    }
}

} // namespace pairs
