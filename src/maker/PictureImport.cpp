#include "maker/PictureImport.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/JpegCheck.h"
#include "toolkit/files/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace maker {

namespace {

QString refused(const QString &file, const QString &reason)
{
    return QStringLiteral("Het beeldje %1 kan niet gebruikt worden: %2.").arg(QFileInfo(file).fileName(), reason);
}

// The picture's bytes as the theme keeps them, and the kind they are.
bool convert(const QString &file, const QString &suffix, QByteArray *out, QString *outSuffix, QString *reason)
{
    const bool svg = suffix == QLatin1String("svg");
    QByteArray bytes;
    if (!toolkit::readDataFile(file, svg ? toolkit::limits::SvgPicture : toolkit::limits::BitmapPicture, &bytes,
                               reason))
        return false;
    // Read again here, so checked again: the file may have changed since.
    *reason = toolkit::jpegRefusal(bytes);
    if (!reason->isEmpty())
        return false;
    if (svg) {
        *out = bytes;
        *outSuffix = suffix;
        return true;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, suffix == QLatin1String("jpeg") ? QByteArray("jpg") : suffix.toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // Phones store photos sideways with an EXIF note; Qt only turns them when asked.
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // Decoded at the size kept when the decoder can; the bound is square, so
    // turning does not change what fits. The short side decides, as the
    // square cut below keeps only that much.
    if (natural.isValid() && qMin(natural.width(), natural.height()) > MaxPictureSide)
        reader.setScaledSize(
            natural.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatioByExpanding).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull()) {
        *reason = QStringLiteral("het bestand is geen leesbare afbeelding");
        return false;
    }
    // The game stretches every picture to its square card: the centre square
    // keeps a photo's shapes as they were.
    const int side = qMin(image.width(), image.height());
    if (image.width() != image.height())
        image = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        image = image.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A photo as PNG is several times its JPEG; drawings keep PNG's sharp edges.
    const bool photo = (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) && !image.hasAlphaChannel();
    *outSuffix = photo ? QStringLiteral("jpg") : QStringLiteral("png");
    QBuffer target(out);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, photo ? "jpg" : "png");
    if (photo)
        writer.setQuality(90);
    if (!writer.write(image)) {
        *reason = QStringLiteral("het beeldje kan niet omgezet worden (%1)").arg(writer.errorString());
        return false;
    }
    return true;
}

} // namespace

QString fileNameFor(const QString &wantedName)
{
    const QString decomposed = wantedName.normalized(QString::NormalizationForm_KD).toLower();
    QString name;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('-')))
            name += QLatin1Char('-');
    }
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    name.truncate(40);
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("beeldje") : name;
}

QString importPicture(const QString &file, const QString &themeFolder, const QString &wantedName, QString *error)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("gif"), QStringLiteral("svg")};
    QString reason;
    if (!kinds.contains(suffix)) {
        *error = refused(file,
                         QStringLiteral("alleen beeldjes van de soort PNG, JPEG, GIF of SVG kunnen gebruikt worden"));
        return {};
    }
    // The game's own loader first: its SVG guard and its size limits.
    if (toolkit::Picture::load(file, &reason).isNull()) {
        *error = refused(file, reason);
        return {};
    }
    QByteArray bytes;
    QString kept;
    if (!convert(file, suffix, &bytes, &kept, &reason)) {
        *error = refused(file, reason);
        return {};
    }

    const QString folder = themeFolder + QStringLiteral("/Beeld");
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("De map %1 kan niet gemaakt worden.").arg(folder);
        return {};
    }
    const QString base = fileNameFor(wantedName);
    QString name;
    for (int n = 1;; ++n) {
        name = (n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n)) + QLatin1Char('.') + kept;
        const QString there = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(there) && !QFileInfo(there).isSymLink())
            break;
        // The same picture chosen twice is kept once.
        QByteArray existing;
        QString ignored;
        if (toolkit::readDataFile(there, bytes.size(), &existing, &ignored) && existing == bytes)
            return QStringLiteral("\\Beeld\\") + name;
    }
    const QString target = folder + QLatin1Char('/') + name;
    if (!toolkit::writeFileAtomically(target, bytes, &reason)) {
        *error = QStringLiteral("Het beeldje kan niet opgeslagen worden: %1.").arg(reason);
        return {};
    }
    // What was written is what the game will read.
    if (toolkit::Picture::load(target, &reason).isNull()) {
        QFile::remove(target);
        *error = refused(file, reason);
        return {};
    }
    return QStringLiteral("\\Beeld\\") + name;
}

QString importLibraryPicture(const QString &svgPath, const QString &themeFolder, QString *error)
{
    return importPicture(svgPath, themeFolder, QFileInfo(svgPath).completeBaseName(), error);
}

} // namespace maker
