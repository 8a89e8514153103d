/*
 * Loads SVG and bitmap files and renders them to pixmaps at the size asked for. Picture::load()
 * first tries a cache by path; otherwise it reads the bytes within a limit, decodes them by the
 * file's extension and stores the result. Copies of a Picture share one Data, and so its recent
 * renders too. Neither the cache nor the renders have a lock, so keep their use to one thread.
 */
#include "toolkit/Picture.h"
#include "toolkit/Errors.h"
#include "toolkit/SafeFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace toolkit {

// Holds either svg or bitmap: pixmap() takes the SVG path when svg is set. An empty naturalSize
// means that nothing could be decoded.
struct Picture::Data
{
    QString path;
    QSize naturalSize;
    std::unique_ptr<QSvgRenderer> svg;
    QImage bitmap;
    // A picture is shown at one or two sizes; keep the last few renders.
    mutable QList<QPixmap> rendered;
};

namespace {

// Valid only while the file keeps this time and size. When load() replaces an entry, Pictures
// handed out earlier keep the old data alive through their own pointer.
struct CacheEntry
{
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<Picture::Data> data;
};

QHash<QString, CacheEntry> &cache()
{
    static QHash<QString, CacheEntry> entries;
    return entries;
}

bool isSvg(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

// An embedded picture must be a bitmap: an SVG inside could refer out again.
bool isEmbeddedBitmap(const QString &url)
{
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0 || !url.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return false;
    // Sixteen base64 characters give at most 12 bytes, enough for the signatures below. The
    // content decides here, not the type the URL claims.
    const QByteArray head = QByteArray::fromBase64(url.mid(comma + 1, 16).toLatin1());
    return head.startsWith("\x89PNG") || head.startsWith("\xFF\xD8\xFF") || head.startsWith("GIF8");
}

// Qt Svg reads whatever an <image> refers to, a FIFO or a device included,
// and has no switch against it; so only references inside the file and
// embedded bitmaps pass. Returns the first other reference, or "".
QString outsideReference(const QByteArray &svg)
{
    // Also finds xlink:href, and does not look at the element: an ordinary hyperlink to a web page
    // makes the picture refused as well.
    static const QRegularExpression href(QStringLiteral(R"re(href\s*=\s*("([^"]*)"|'([^']*)'))re"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(svg);
    for (auto it = href.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A group that took no part is null, while an empty value in double quotes is empty but
        // not null; that tells the two kinds of quotes apart.
        const QString url = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
        const QString bare = url.trimmed();
        if (bare.startsWith(QLatin1Char('#')))
            continue;
        if (bare.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) && isEmbeddedBitmap(bare))
            continue;
        // An empty reference is returned as a pair of quotes, since an empty result means that
        // nothing was found.
        return url.isEmpty() ? QStringLiteral("\"\"") : url.left(80);
    }
    return {};
}

bool loadSvg(const QByteArray &bytes, Picture::Data *data, QString *error)
{
    // Compressed SVG could unpack to gigabytes: refused unread.
    if (bytes.startsWith("\x1f\x8b")) {
        *error = QStringLiteral("ingepakte SVG-bestanden (gzip) worden niet gelezen");
        return false;
    }
    const QString reference = outsideReference(bytes);
    if (!reference.isEmpty()) {
        *error = QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: %1").arg(reference);
        return false;
    }
    data->svg = std::make_unique<QSvgRenderer>(bytes);
    // An SVG that cannot be parsed still returns true, but leaves naturalSize empty, which load()
    // reports as unreadable.
    if (data->svg->isValid())
        data->naturalSize = data->svg->defaultSize();
    return true;
}

void loadBitmap(QByteArray bytes, const QString &path, Picture::Data *data)
{
    // The name decides the format: content that claims to be another kind
    // (an SVG in a .png) is not read as that kind. Qt's allocation limit on
    // the decoded size stays in force.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // A failed read gives a null image with an empty size, which load() turns into the error.
    data->bitmap = reader.read();
    data->naturalSize = data->bitmap.size();
}

} // namespace

Picture Picture::load(const QString &path, QString *error)
{
    const QFileInfo info(path);
    auto &entries = cache();
    const auto found = entries.constFind(path);
    // isFile() keeps a deleted file from being served out of the cache.
    if (found != entries.constEnd() && info.isFile() && found->modified == info.lastModified()
        && found->size == info.size())
        return Picture(found->data);

    const bool svg = isSvg(path);
    QByteArray bytes;
    QString reason;
    if (!readDataFile(path, svg ? limits::SvgPicture : limits::BitmapPicture, &bytes, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    auto data = std::make_shared<Data>();
    data->path = path;
    if (svg) {
        if (!loadSvg(bytes, data.get(), &reason)) {
            if (error)
                *error = reason;
            return {};
        }
    } else {
        loadBitmap(std::move(bytes), path, data.get());
    }
    if (data->naturalSize.isEmpty()) {
        if (error)
            *error = QStringLiteral("het bestand is geen leesbare afbeelding");
        return {};
    }
    // Reached only after a good load, so a failure is not remembered and the next call tries the
    // file again.
    entries.insert(path, {info.lastModified(), info.size(), data});
    return Picture(data);
}

QString Picture::path() const
{
    return m_data ? m_data->path : QString();
}

QSize Picture::naturalSize() const
{
    return m_data ? m_data->naturalSize : QSize();
}

QPixmap Picture::pixmap(QSize logicalSize, qreal devicePixelRatio) const
{
    if (!m_data || logicalSize.isEmpty())
        return {};
    // A logical size of 100 by 50 at a ratio of 1.5 is rendered at 150 by 75 pixels.
    const QSize deviceSize = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    for (const QPixmap &p : m_data->rendered) {
        if (p.size() == deviceSize)
            return p;
    }
    QPixmap result;
    if (m_data->svg) {
        QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show through the transparent parts.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Stretches to the whole rectangle without keeping the aspect ratio, as the bitmap branch
        // does.
        m_data->svg->render(&painter, QRectF(QPointF(0, 0), deviceSize));
        // The painter must let go of the image before it is moved into the pixmap.
        painter.end();
        result = QPixmap::fromImage(std::move(image));
    } else {
        result = QPixmap::fromImage(m_data->bitmap.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    result.setDevicePixelRatio(devicePixelRatio);
    m_data->rendered.prepend(result);
    // New renders go in front and a hit does not move its render up, so the one dropped is the
    // oldest made, not the longest unused.
    if (m_data->rendered.size() > 3)
        m_data->rendered.removeLast();
    return result;
}

Picture loadRequiredPicture(const QString &path)
{
    QString reason;
    Picture picture = Picture::load(path, &reason);
    // The default fatal handler does not return. With another handler that does, the caller gets a
    // null picture.
    if (picture.isNull())
        reportFatal(QStringLiteral("Plonkies kan deze afbeelding niet laden:\n%1\n\n(%2)").arg(path, reason));
    return picture;
}

} // namespace toolkit
