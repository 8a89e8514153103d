/*
 * Turns the bytes of a text file into lines without their line ends, choosing between UTF-8 and
 * Windows-1252 by whether the bytes decode without error. Files and bytes in memory go through the
 * same decoder.
 */
#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace toolkit {

QStringList decodeTextLines(const QByteArray &bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);

    // Stateless, so a character cut off at the very end counts as an error instead of waiting for
    // more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // One invalid byte switches the whole text: a lone E9 makes it Windows-1252 and reads as é.
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.decode(data);
    }

    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A closing line break adds no empty line: "a\n" and "a" both give one line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool readTextLines(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QFileInfo::exists(path) ? QStringLiteral("het bestand kan niet worden gelezen")
                                             : QStringLiteral("het bestand bestaat niet");
        }
        return false;
    }
    *lines = decodeTextLines(file.readAll());
    return true;
}

} // namespace toolkit
