#include "toolkit/files/SvgGuard.h"
#include "toolkit/files/JpegCheck.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace toolkit {

namespace {

// Qt Svg decodes every embedded picture when it reads the file and keeps it
// whole: a 2 MB file can embed dozens of plain photos of 3000 x 3000, a
// gigabyte of pixels and seconds of decoding. So they share this many pixels,
// as their headers declare them (a photo of 4000 x 4000).
constexpr qint64 MaxEmbeddedPixels = 16 * 1024 * 1024;

quint32 bigEndian(const QByteArray &bytes, qsizetype at)
{
    return quint32(uchar(bytes.at(at))) << 24 | uchar(bytes.at(at + 1)) << 16 | uchar(bytes.at(at + 2)) << 8
           | uchar(bytes.at(at + 3));
}

// The pixels an embedded PNG, GIF (its screen) or JPEG declares; 0 when it
// declares none, which its decoder refuses.
qint64 declaredPixels(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG") && bytes.size() >= 24 && bytes.mid(12, 4) == "IHDR")
        return qint64(qMin(bigEndian(bytes, 16), 1u << 20)) * qMin(bigEndian(bytes, 20), 1u << 20);
    if (bytes.startsWith("GIF8") && bytes.size() >= 10)
        return qint64(uchar(bytes.at(6)) | uchar(bytes.at(7)) << 8) * (uchar(bytes.at(8)) | uchar(bytes.at(9)) << 8);
    const QSize frame = jpegFrameSize(bytes);
    return frame.isValid() ? qint64(frame.width()) * frame.height() : 0;
}

// An embedded picture must be a PNG, JPEG or GIF, by its declared type and by
// its bytes as Qt Svg decodes them (after the last "base64,"): an SVG inside
// could refer out again. A JPEG's scans are counted as in a file of its own,
// and the pixels of all are added up in *pixels.
// Returns why it may not be drawn, or "".
QString embeddedProblem(const QString &url, qint64 *pixels)
{
    const QString outside = QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: %1");
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0)
        return outside.arg(url.left(80));
    const QString head = url.left(comma).toLower();
    static const QStringList allowed{QStringLiteral("data:image/png;base64"), QStringLiteral("data:image/jpeg;base64"),
                                     QStringLiteral("data:image/gif;base64")};
    if (!allowed.contains(head))
        return outside.arg(url.left(80));
    const QString trimmed = url.trimmed();
    const QByteArray bytes = QByteArray::fromBase64(
        trimmed.mid(trimmed.lastIndexOf(QLatin1String("base64,")) + 7).toLatin1());
    if (!bytes.startsWith("\x89PNG") && !bytes.startsWith("\xFF\xD8\xFF") && !bytes.startsWith("GIF8"))
        return outside.arg(url.left(80));
    const QString refusal = jpegRefusal(bytes);
    if (!refusal.isEmpty())
        return QStringLiteral("een ingesloten beeldje: %1").arg(refusal);
    *pixels += declaredPixels(bytes);
    if (*pixels > MaxEmbeddedPixels)
        return QStringLiteral("de ingesloten beeldjes zijn samen groter dan %1 miljoen beeldpunten")
            .arg(MaxEmbeddedPixels / (1024 * 1024));
    return {};
}

// Why the url may not be followed: "" for a fragment or an embedded bitmap.
QString referenceProblem(const QString &url, qint64 *pixels)
{
    if (url.startsWith(QLatin1Char('#')))
        return {};
    // Qt Svg decodes only what starts "data" as written; anything else it opens as a file.
    if (url.startsWith(QLatin1String("data:")))
        return embeddedProblem(url, pixels);
    return QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: %1")
        .arg(url.isEmpty() ? QStringLiteral("\"\"") : url.left(80));
}

// Why the first url(...) in a style or attribute may not be followed, or "".
QString urlProblem(QStringView text, qint64 *pixels)
{
    static const QRegularExpression url(QStringLiteral(R"re(url\s*\(\s*(["']?)([^"')]*)\1\s*\))re"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch &m : url.globalMatch(text)) {
        const QString problem = referenceProblem(m.captured(2), pixels);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

QString svgRefusal(const QByteArray &svg)
{
    // Compressed SVG could unpack to gigabytes: refused unread.
    if (svg.startsWith("\x1f\x8b"))
        return QStringLiteral("ingepakte SVG-bestanden (gzip) worden niet gelezen");
    QXmlStreamReader xml(svg);
    bool inStyle = false;
    qint64 pixels = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return QStringLiteral("de afbeelding heeft een DOCTYPE-deel; SVG-bestanden met een DOCTYPE "
                                  "worden niet gelezen");
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("de afbeelding gebruikt de entiteit &%1;").arg(xml.name());
        case QXmlStreamReader::ProcessingInstruction:
            return QStringLiteral("de afbeelding bevat een verwerkingsopdracht <?%1?>")
                .arg(xml.processingInstructionTarget());
        case QXmlStreamReader::StartElement:
            inStyle = xml.name() == QLatin1String("style");
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QString value = attribute.value().toString();
                QString problem = attribute.name() == QLatin1String("href") ? referenceProblem(value, &pixels)
                                                                            : QString();
                if (problem.isEmpty())
                    problem = urlProblem(value, &pixels);
                if (!problem.isEmpty())
                    return problem;
            }
            break;
        case QXmlStreamReader::EndElement:
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle) {
                if (xml.text().contains(QLatin1String("@import"), Qt::CaseInsensitive))
                    return QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: @import");
                const QString problem = urlProblem(xml.text(), &pixels);
                if (!problem.isEmpty())
                    return problem;
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return QStringLiteral("het bestand is geen leesbare afbeelding (geen geldige SVG: fout in regel %1)")
            .arg(xml.lineNumber());
    return {};
}

} // namespace toolkit
