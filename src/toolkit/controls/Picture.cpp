#include "toolkit/controls/Picture.h"
#include "toolkit/files/JpegCheck.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/files/SvgGuard.h"
#include "toolkit/platform/Errors.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace toolkit {

struct Picture::Data
{
    QString path;
    QSize naturalSize;
    // A drawing's bytes, and their parse until the first render: a parsed
    // drawing once drawn keeps Qt's flattened outlines, megabytes over a
    // theme, while the rendered pixmap is what is shown again.
    QByteArray svgBytes;
    std::unique_ptr<QSvgRenderer> svg;
    QImage bitmap;
    // A picture is shown at one or two sizes; keep the last few renders.
    mutable QList<QPixmap> rendered;
};

namespace {

// About a board's pictures; the oldest goes first. A widget showing a
// picture keeps it alive on its own.
constexpr int CacheEntries = 12;
// Without a size to show it at, a bitmap is decoded to no more than this.
constexpr int DefaultBitmapSide = 1024;
// No picture is drawn larger than a screen of 8K: its own declared size
// may say anything.
constexpr qint64 MaxRenderSide = 8192;
constexpr qint64 MaxRenderPixels = qint64(8192) * 4320;

struct CacheEntry
{
    QString key;
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<Picture::Data> data;
};

QList<CacheEntry> &cache()
{
    static QList<CacheEntry> entries;
    return entries;
}

bool isSvg(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

bool loadSvg(const QByteArray &bytes, Picture::Data *data, QString *error)
{
    const QString reason = svgRefusal(bytes);
    if (!reason.isEmpty()) {
        *error = reason;
        return false;
    }
    // The bytes, never the path: nothing relative can be looked up beside it.
    data->svgBytes = bytes;
    data->svg = std::make_unique<QSvgRenderer>(bytes);
    if (data->svg->isValid())
        data->naturalSize = data->svg->defaultSize();
    return true;
}

// The size to decode at: covering what it is shown at with its own
// proportions, never larger than the picture itself.
QSize decodeSize(QSize natural, QSize shownAt)
{
    QSize bound = shownAt.isValid() && !shownAt.isEmpty() ? shownAt : QSize(DefaultBitmapSide, DefaultBitmapSide);
    const Qt::AspectRatioMode mode = shownAt.isValid() ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
    const QSize scaled = natural.scaled(bound, mode);
    if (scaled.width() >= natural.width() || scaled.height() >= natural.height())
        return natural;
    return scaled.expandedTo(QSize(1, 1));
}

bool loadBitmap(QByteArray bytes, const QString &path, QSize shownAt, Picture::Data *data, QString *error)
{
    // Counted before libjpeg sees it: a decode once begun can't be stopped.
    const QString refusal = jpegRefusal(bytes);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    // The name decides the format: content that claims to be another kind
    // (an SVG in a .png) is not read as that kind.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize natural = reader.size();
    // Not every decoder can decode to a smaller size, and Qt refuses a
    // whole picture over its allocation limit: told by its size.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (natural.isValid() && limit > 0 && qint64(natural.width()) * natural.height() * 4 > limit) {
        *error = QStringLiteral("de afbeelding is te groot (%1 × %2 beeldpunten)")
                     .arg(natural.width())
                     .arg(natural.height());
        return false;
    }
    if (natural.isValid())
        reader.setScaledSize(decodeSize(natural, shownAt));
    data->bitmap = reader.read();
    data->naturalSize = data->bitmap.isNull() ? QSize() : natural.isValid() ? natural : data->bitmap.size();
    return true;
}

QSize devicePixels(QSize logicalSize)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return logicalSize.isValid() ? (QSizeF(logicalSize) * ratio).toSize() : QSize();
}

} // namespace

Picture Picture::load(const QString &path, QString *error, QSize shownAt)
{
    const QFileInfo info(path);
    const bool svg = isSvg(path);
    const QSize decodeAt = svg ? QSize() : devicePixels(shownAt);
    const QString key = QStringLiteral("%1|%2x%3").arg(path).arg(decodeAt.width()).arg(decodeAt.height());
    auto &entries = cache();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).key != key)
            continue;
        const CacheEntry entry = entries.takeAt(i);
        if (info.isFile() && entry.modified == info.lastModified() && entry.size == info.size()) {
            entries.prepend(entry);
            return Picture(entry.data);
        }
        break;
    }

    QByteArray bytes;
    QString reason;
    if (!readDataFile(path, svg ? limits::SvgPicture : limits::BitmapPicture, &bytes, &reason)) {
        if (error)
            *error = reason;
        return {};
    }
    auto data = std::make_shared<Data>();
    data->path = path;
    const bool loaded = svg ? loadSvg(bytes, data.get(), &reason)
                            : loadBitmap(std::move(bytes), path, decodeAt, data.get(), &reason);
    if (!loaded) {
        if (error)
            *error = reason;
        return {};
    }
    if (data->naturalSize.isEmpty()) {
        if (error)
            *error = QStringLiteral("het bestand is geen leesbare afbeelding");
        return {};
    }
    entries.prepend({key, info.lastModified(), info.size(), data});
    if (entries.size() > CacheEntries)
        entries.resize(CacheEntries);
    // Only what something still shows keeps its pixmaps; the rest keep their
    // bytes and draw again if they come back.
    for (const CacheEntry &entry : std::as_const(entries)) {
        if (entry.data.use_count() == 1)
            entry.data->rendered.clear();
    }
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

namespace {
bool renderable(QSize deviceSize)
{
    // A declared size of a billion is no reason to allocate for it.
    return !deviceSize.isEmpty() && deviceSize.width() <= MaxRenderSide && deviceSize.height() <= MaxRenderSide
           && qint64(deviceSize.width()) * deviceSize.height() <= MaxRenderPixels;
}
} // namespace

QImage Picture::image(QSize deviceSize) const
{
    if (!m_data || !renderable(deviceSize))
        return {};
    if (m_data->svgBytes.isEmpty())
        return m_data->bitmap.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF area(QPointF(0, 0), deviceSize);
    if (m_data->svg) {
        m_data->svg->render(&painter, area);
    } else {
        // Checked when loaded; the bytes are the same.
        QSvgRenderer again(m_data->svgBytes);
        again.render(&painter, area);
    }
    painter.end();
    // A copy without the paint engine the image keeps once painted on (its
    // stroker's and rasteriser's buffers, some 100 kB): a kept pixmap
    // would keep it too.
    return image.copy();
}

QPixmap Picture::pixmap(QSize logicalSize, qreal devicePixelRatio) const
{
    if (!m_data || logicalSize.isEmpty())
        return {};
    const QSize deviceSize = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    if (!renderable(deviceSize))
        return {};
    for (const QPixmap &p : m_data->rendered) {
        if (p.size() == deviceSize)
            return p;
    }
    QPixmap result = QPixmap::fromImage(image(deviceSize));
    m_data->svg.reset();
    result.setDevicePixelRatio(devicePixelRatio);
    m_data->rendered.prepend(result);
    if (m_data->rendered.size() > 3)
        m_data->rendered.removeLast();
    return result;
}

QSize fittedSize(QSize natural, QSize bound)
{
    if (natural.isEmpty() || bound.isEmpty())
        return natural.isEmpty() ? natural : bound.expandedTo(QSize(0, 0));
    if (natural.width() <= bound.width() && natural.height() <= bound.height())
        return natural;
    // QSize::scaled works in 64 bits.
    return natural.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

Picture loadRequiredPicture(const QString &path)
{
    QString reason;
    Picture picture = Picture::load(path, &reason);
    if (picture.isNull())
        reportFatal(QStringLiteral("Plonkies kan deze afbeelding niet laden:\n%1\n\n(%2)").arg(path, reason));
    return picture;
}

} // namespace toolkit
