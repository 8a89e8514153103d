/*
 * Turns the raw bytes of data files into lines, word tables and display strings, keeping nothing
 * between calls. firstTextLines and boundedTextLines limit the bytes first and then hand them to
 * decodeTextLines, which picks one encoding for all it is given. wordTable stands apart: it
 * decodes as UTF-8 without that choice.
 */
#include "spel/TextLines.h"

#include <QStringDecoder>

namespace spel {

QStringList decodeTextLines(const QByteArray &bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);

    // Stateless makes a character cut off at the end of the data an error instead of a wait for
    // more bytes, so such input is read as Windows-1252 as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.decode(data);
    }

    // A control character would be drawn as a box, and some make the voice
    // engine read out of bounds; a tab is a space.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\r');
    });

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
    // A closing line break opens no further line: "a\n" gives one line, "a\n\nb" three with the
    // middle one empty, and empty input none.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool firstTextLines(const QByteArray &bytes, int count, int maxLineBytes, QStringList *lines, QString *error)
{
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (int line = 1; line <= count && pos < bytes.size(); ++line) {
        qsizetype end = pos;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        if (end - pos > maxLineBytes) {
            if (error)
                *error = QStringLiteral("regel %1 is te lang (meer dan %2 bytes)").arg(line).arg(maxLineBytes);
            return false;
        }
        // Steps over the line end, CR LF as one. With count 2, "a\r\nb\nc" moves pos from 0 to 3
        // to 5, so the "c" is never decoded.
        pos = end;
        if (pos < bytes.size()) {
            const char lineEnd = bytes.at(pos++);
            if (lineEnd == '\r' && pos < bytes.size() && bytes.at(pos) == '\n')
                ++pos;
        }
    }
    // Only the lines used decide the encoding: a stray byte further on must
    // not change how they read.
    *lines = decodeTextLines(bytes.left(pos));
    return true;
}

QStringList boundedTextLines(QByteArray bytes, qint64 maxBytes, int maxLines, int maxLineChars)
{
    if (bytes.size() > maxBytes) {
        // Cut after the last whole line, so a character split at the limit
        // can't turn the decoding of the rest to Windows-1252.
        bytes.truncate(maxBytes);
        // Without any line break lastIndexOf gives -1 and the cut falls at 0: a single line longer
        // than maxBytes yields no lines at all.
        bytes.truncate(qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    }
    QStringList lines = decodeTextLines(bytes);
    if (lines.size() > maxLines)
        lines.erase(lines.begin() + qMax(maxLines, 0), lines.end());
    for (QString &line : lines) {
        // When the cut would fall inside a surrogate pair the whole pair stays, so the line ends
        // up one code unit over the limit: 6 for a limit of 5.
        if (line.size() > maxLineChars)
            line.truncate(line.at(maxLineChars).isLowSurrogate() ? maxLineChars + 1 : maxLineChars);
    }
    return lines;
}

QHash<QString, QString> wordTable(const QByteArray &bytes, QStringList *skipped)
{
    QHash<QString, QString> table;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        // Without a bar, left(-1) returns the whole line as key; the empty value then sends the
        // line to skipped.
        const QString key = line.left(bar).trimmed().toLower();
        const QString value = bar < 0 ? QString() : line.mid(bar + 1).trimmed();
        if (key.isEmpty() || value.isEmpty() || key.contains(QLatin1Char(' '))) {
            if (skipped)
                skipped->append(line);
            continue;
        }
        // A word given twice keeps its last replacement.
        table.insert(key, value);
    }
    return table;
}

QString visibleText(const QString &text)
{
    QString shown = text;
    shown.removeIf([](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
               || category == QChar::Separator_Paragraph;
    });
    return shown;
}

QString shownText(const QString &text)
{
    // Trimming comes last, so that spaces which stood behind an invisible character at either end
    // go too.
    return visibleText(text).trimmed();
}

} // namespace spel
