#include "toolkit/Picture.h"
#include "toolkit/Errors.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace toolkit {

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

} // namespace

Picture Picture::load(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("het bestand bestaat niet");
        return {};
    }
    auto &entries = cache();
    const auto found = entries.constFind(path);
    if (found != entries.constEnd() && found->modified == info.lastModified()
        && found->size == info.size())
        return Picture(found->data);

    auto data = std::make_shared<Data>();
    data->path = path;
    if (isSvg(path)) {
        data->svg = std::make_unique<QSvgRenderer>(path);
        if (data->svg->isValid())
            data->naturalSize = data->svg->defaultSize();
    } else {
        QImageReader reader(path);
        data->bitmap = reader.read();
        data->naturalSize = data->bitmap.size();
    }
    if (data->naturalSize.isEmpty()) {
        if (error)
            *error = QStringLiteral("het bestand is geen leesbare afbeelding");
        return {};
    }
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
    const QSize deviceSize = (QSizeF(logicalSize) * devicePixelRatio).toSize();
    for (const QPixmap &p : m_data->rendered) {
        if (p.size() == deviceSize)
            return p;
    }
    QPixmap result;
    if (m_data->svg) {
        QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_data->svg->render(&painter, QRectF(QPointF(0, 0), deviceSize));
        painter.end();
        result = QPixmap::fromImage(std::move(image));
    } else {
        result = QPixmap::fromImage(m_data->bitmap.scaled(deviceSize, Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
    }
    result.setDevicePixelRatio(devicePixelRatio);
    m_data->rendered.prepend(result);
    if (m_data->rendered.size() > 3)
        m_data->rendered.removeLast();
    return result;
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
