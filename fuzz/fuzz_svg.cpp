// The guard in front of Qt Svg. Besides not crashing or hanging, what it lets
// through must parse, and hold no DOCTYPE, entity, processing instruction or
// href that leaves the file: read back here with a reader of its own.
#include "toolkit/files/SvgGuard.h"

#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

namespace {
bool hrefStaysInside(QStringView value)
{
    return value.startsWith(QLatin1Char('#'))
           || value.startsWith(QLatin1String("data:image/png;base64,"), Qt::CaseInsensitive)
           || value.startsWith(QLatin1String("data:image/jpeg;base64,"), Qt::CaseInsensitive)
           || value.startsWith(QLatin1String("data:image/gif;base64,"), Qt::CaseInsensitive);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString reason = toolkit::svgRefusal(bytes);
    if (!reason.isEmpty())
        return 0;
    if (bytes.startsWith("\x1f\x8b"))
        abort();
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::ProcessingInstruction:
            abort();
        case QXmlStreamReader::StartElement:
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("href") && !hrefStaysInside(attribute.value()))
                    abort();
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        abort();
    return 0;
}
