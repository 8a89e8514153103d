/*
 * Finds library pictures by the beginnings of Dutch words and makes the small images that show
 * them. Loading sorts the pictures by folded name and builds one set of folded words beside each,
 * so a search compares prepared text and keeps that order within each rank. Text on both sides
 * goes through the same folding, or capitals and accents would still count. The images come from
 * one cache shared by the whole program, and an icon asks that cache for its picture only when it
 * is drawn.
 */
#include "maker/LibrarySearch.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace maker {

namespace {

// A thumbnail's icon, made at its first use: until then a result out of sight
// costs nothing. It draws as QIcon(thumbnail(...)) would.
class ThumbnailEngine : public QIconEngine
{
public:
    ThumbnailEngine(QString path, QSize size)
        : m_path(std::move(path))
        , m_size(size)
    {
    }
    // QIcon clones its engine when a shared icon is changed; the copy takes along an icon that was
    // already made.
    QIconEngine *clone() const override { return new ThumbnailEngine(*this); }
    // A view measures every item when it lays them out; till it is drawn a
    // thumbnail is taken to fill its square, as the library's pictures do.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Asked for 100 x 100 with a square of 48, this answers 48 x 48 without opening the file.
        return m_made ? m_icon.actualSize(size, mode, state) : size.boundedTo(m_size);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size comes in device pixels while QIcon::pixmap() with a ratio wants logical ones:
        // 96 at scale 2 is passed on as 48. qMax() keeps a scale below 1 from enlarging it.
        return icon().pixmap(size / qMax(scale, 1.0), scale, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QString key() const override { return QStringLiteral("plonkies-thumbnail"); }

private:
    const QIcon &icon()
    {
        // A flag instead of a test for an empty icon: a picture that can't be read is tried once
        // by this engine, not again at every paint.
        if (!m_made) {
            m_icon = QIcon(thumbnail(m_path, m_size));
            m_made = true;
        }
        return m_icon;
    }
    QString m_path;
    QSize m_size;
    QIcon m_icon;
    bool m_made = false;
};

// Splits at everything that is not a word character, so "eis-beer" gives "eis" and "beer", and
// text with signs alone gives an empty list.
QStringList wordsOf(const QString &folded)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"));
    return folded.split(separators, Qt::SkipEmptyParts);
}

bool anyStartsWith(const QStringList &words, const QString &prefix)
{
    return std::any_of(words.cbegin(), words.cend(), [&](const QString &w) { return w.startsWith(prefix); });
}

} // namespace

// Form KD splits an accented letter into the letter and its mark, and the mark is dropped: "Één
// Koe" becomes "een koe", with the double space made single.
QString LibrarySearch::folded(const QString &text)
{
    QString result;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c.toLower();
    }
    return result.simplified();
}

bool LibrarySearch::load(const QString &libraryFolder, QString *error)
{
    const QString index = libraryFolder + QStringLiteral("/bibliotheek.txt");
    QByteArray bytes;
    QString reason;
    QList<spel::LibraryPicture> pictures;
    // Reading and parsing fill local variables; the members change only after both succeeded, so a
    // failed load leaves the library as it was.
    if (!toolkit::readDataFile(index, toolkit::limits::TextFile, &bytes, &reason)
        || !spel::parseLibraryIndex(bytes, &pictures, &reason)) {
        if (error)
            *error = QStringLiteral("De beeldenbibliotheek kan niet gelezen worden (%1): %2").arg(index, reason);
        return false;
    }
    std::stable_sort(
        pictures.begin(), pictures.end(),
        [](const spel::LibraryPicture &a, const spel::LibraryPicture &b) { return folded(a.name) < folded(b.name); });
    m_folder = libraryFolder;
    m_pictures = pictures;
    m_keys.clear();
    m_keys.reserve(pictures.size());
    // Built after the sort and in the same order: find() uses one index for both lists, so
    // m_keys.at(i) must belong to m_pictures.at(i).
    for (const spel::LibraryPicture &p : std::as_const(m_pictures)) {
        Keys keys;
        keys.name = folded(p.name);
        keys.fullName = folded(p.fullName);
        keys.nameWords = wordsOf(keys.fullName) + wordsOf(keys.name);
        for (const QString &word : p.searchWords)
            keys.otherWords += wordsOf(folded(word));
        m_keys << keys;
    }
    return true;
}

QString LibrarySearch::defaultFolder()
{
    return toolkit::Directories::programDirectory() + QStringLiteral("/Bibliotheek");
}

QList<spel::LibraryPicture> LibrarySearch::find(const QString &text, int max) const
{
    const QString wanted = folded(text);
    const QStringList words = wordsOf(wanted);
    // Reached for empty text and also for text without a word in it, such as "?".
    if (words.isEmpty())
        return m_pictures.mid(0, max);
    // 0: the name itself, 1: the name starts with it, 2: a search word.
    QList<qsizetype> ranked[3];
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const Keys &keys = m_keys.at(i);
        bool all = true;
        bool allInName = true;
        // Every word must match somewhere, in the name or in the search words. One word found
        // outside the name is enough to move the picture from rank 1 to rank 2.
        for (const QString &word : words) {
            const bool inName = anyStartsWith(keys.nameWords, word);
            allInName = allInName && inName;
            if (!inName && !anyStartsWith(keys.otherWords, word)) {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        // For "koe" the picture named "koe" gets rank 0, "koekje" rank 1, and one that has "koe"
        // only among its search words rank 2.
        if (wanted == keys.name || wanted == keys.fullName)
            ranked[0] << i;
        else if (allInName)
            ranked[1] << i;
        else
            ranked[2] << i;
    }
    QList<spel::LibraryPicture> found;
    for (const auto &rank : ranked) {
        for (qsizetype i : rank) {
            if (found.size() == max)
                return found;
            found << m_pictures.at(i);
        }
    }
    return found;
}

QString LibrarySearch::pathOf(const spel::LibraryPicture &picture) const
{
    return m_folder + QLatin1Char('/') + picture.file;
}

QPixmap thumbnail(const QString &path, QSize size)
{
    // A table of 60 cells and a page of results: a few megabytes of pixels.
    static QCache<QString, QPixmap> cache(16 * 1024 * 1024);
    if (size.isEmpty())
        return {};
    const QFileInfo info(path);
    // The change time and the file size are part of the key, so a picture replaced under the same
    // name is loaded again instead of coming from the cache.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size());
    // The pointer belongs to the cache, and a later insert may delete what it points to; the
    // caller gets a copy.
    if (const QPixmap *cached = cache.object(key))
        return *cached;
    const toolkit::Picture picture = toolkit::Picture::load(path, nullptr, size);
    if (picture.isNull())
        return {};
    // 100 x 50 in a square of 48 becomes 48 x 24. A very thin picture, 1000 x 5, would come out 0
    // high; expandedTo() makes that 1.
    const QSize fitted = picture.naturalSize().scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QPixmap pixmap = picture.pixmap(fitted, ratio);
    if (pixmap.isNull())
        return {};
    // The cost is in bytes at four per pixel, the unit of the cache's limit: 52 x 52 costs 10816,
    // so about 1550 such pictures fit.
    const qsizetype cost = qsizetype(pixmap.width()) * pixmap.height() * 4;
    // The cache owns the new pixmap and deletes it at once if it costs more than the limit, so the
    // local copy is returned.
    cache.insert(key, new QPixmap(pixmap), cost);
    return pixmap;
}

QIcon thumbnailIcon(const QString &path, QSize size)
{
    // QIcon takes ownership of the engine.
    return QIcon(new ThumbnailEngine(path, size));
}

} // namespace maker
