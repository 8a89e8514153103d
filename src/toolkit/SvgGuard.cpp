/*
 * Looks through SVG text for constructs that are not accepted and returns a Dutch reason for the
 * first one found, or an empty string when there is none. A single pass of the XML reader checks
 * attributes and style text for references; only those starting with # and embedded base64 bitmaps
 * count as inside the file.
 */
#include "toolkit/SvgGuard.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace toolkit {

namespace {

// An embedded picture must be a PNG, JPEG or GIF, by its declared type and
// by its first bytes: an SVG inside could refer out again.
bool isEmbeddedBitmap(const QString &url)
{
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QString head = url.left(comma).toLower();
    // Apart from letter case the head must match exactly: one with an extra parameter, such as
    // data:image/png;charset=x;base64, is refused.
    static const QStringList allowed{QStringLiteral("data:image/png;base64"), QStringLiteral("data:image/jpeg;base64"),
                                     QStringLiteral("data:image/gif;base64")};
    if (!allowed.contains(head))
        return false;
    // Sixteen base64 characters decode to at most twelve bytes, enough for the longest signature
    // of four, so a large picture is not decoded whole.
    const QByteArray start = QByteArray::fromBase64(url.mid(comma + 1, 16).toLatin1());
    return start.startsWith("\x89PNG") || start.startsWith("\xFF\xD8\xFF") || start.startsWith("GIF8");
}

bool isInsideReference(const QString &url)
{
    return url.startsWith(QLatin1Char('#')) || isEmbeddedBitmap(url);
}

QString shown(const QString &url)
{
    // Must not be empty: the callers of outsideUrl take an empty result as nothing found, while an
    // empty url() is itself a finding.
    return url.isEmpty() ? QStringLiteral("\"\"") : url.left(80);
}

// The first url(...) in a style or attribute that points out of the file, or "".
QString outsideUrl(QStringView text)
{
    // Group 1 is the optional quote, which must also close the address; group 2 is the address.
    // url('#a') yields #a and passes, url(b.png) yields b.png and is reported.
    static const QRegularExpression url(QStringLiteral(R"re(url\s*\(\s*(["']?)([^"')]*)\1\s*\))re"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch &m : url.globalMatch(text)) {
        if (!isInsideReference(m.captured(2)))
            return shown(m.captured(2));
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
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return QStringLiteral("de afbeelding heeft een DOCTYPE-deel; SVG-bestanden met een DOCTYPE "
                                  "worden niet gelezen");
        case QXmlStreamReader::EntityReference:
            // The reader resolves predefined entities such as &amp; into text itself, so those do
            // not end up here.
            return QStringLiteral("de afbeelding gebruikt de entiteit &%1;").arg(xml.name());
        case QXmlStreamReader::ProcessingInstruction:
            return QStringLiteral("de afbeelding bevat een verwerkingsopdracht <?%1?>")
                .arg(xml.processingInstructionTarget());
        case QXmlStreamReader::StartElement:
            inStyle = xml.name() == QLatin1String("style");
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                const QString value = attribute.value().toString();
                // name() leaves out the prefix, so xlink:href is checked like a plain href. An
                // empty href is refused too, as it does not start with #.
                if (attribute.name() == QLatin1String("href") && !isInsideReference(value))
                    return QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: %1").arg(shown(value));
                const QString url = outsideUrl(value);
                if (!url.isEmpty())
                    return QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: %1").arg(url);
            }
            break;
        case QXmlStreamReader::EndElement:
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle) {
                // @import can name its target as a bare string without url(...), which outsideUrl
                // would not notice.
                if (xml.text().contains(QLatin1String("@import"), Qt::CaseInsensitive))
                    return QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: @import");
                const QString url = outsideUrl(xml.text());
                if (!url.isEmpty())
                    return QStringLiteral("de afbeelding verwijst naar iets buiten het bestand: %1").arg(url);
            }
            break;
        default:
            break;
        }
    }
    // atEnd() also turns true on a parse error, so broken XML leaves the loop and is told here,
    // unless something was refused earlier in the text.
    if (xml.hasError())
        return QStringLiteral("het bestand is geen leesbare afbeelding (geen geldige SVG: fout in regel %1)")
            .arg(xml.lineNumber());
    return {};
}

} // namespace toolkit
