#include "HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>

namespace {

// Where each marker segment starts, up to and with EOI; a scan's
// entropy-coded data is stepped over (0xFF is stuffed there, or a restart).
QList<qsizetype> segments(const QByteArray &jpeg)
{
    QList<qsizetype> starts;
    qsizetype at = 2;
    while (at + 1 < jpeg.size()) {
        const uchar marker = uchar(jpeg.at(at + 1));
        if (uchar(jpeg.at(at)) != 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at;
            continue;
        }
        starts << at;
        if (marker == 0xD9)
            break;
        at += 2 + (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3)));
    }
    return starts;
}

} // namespace

QByteArray progressiveJpeg(QSize size)
{
    // Colours that change across the picture, so every scan has data.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x ^ y) & 0xFF));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

int scansIn(const QByteArray &jpeg)
{
    int scans = 0;
    for (const qsizetype start : segments(jpeg))
        scans += uchar(jpeg.at(start + 1)) == 0xDA;
    return scans;
}

QByteArray scanBombJpeg(int extraScans, QSize size)
{
    const QByteArray jpeg = progressiveJpeg(size);
    const QList<qsizetype> starts = segments(jpeg);
    // The segments after the last scan but one: the last scan's tables and itself.
    qsizetype from = -1;
    int scansSeen = 0;
    const int scans = scansIn(jpeg);
    for (qsizetype i = 0; i < starts.size() && from < 0; ++i) {
        if (uchar(jpeg.at(starts.at(i) + 1)) == 0xDA && ++scansSeen == scans - 1)
            from = starts.at(i + 1);
    }
    const qsizetype end = starts.last();
    const QByteArray last = jpeg.mid(from, end - from);
    QByteArray bomb = jpeg.left(end);
    bomb.reserve(end + last.size() * extraScans + 2);
    for (int n = 0; n < extraScans; ++n)
        bomb += last;
    return bomb + jpeg.mid(end);
}

QByteArray svgEmbedding(const QByteArray &bitmap, const QByteArray &type)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"32\" "
           "height=\"32\"><image width=\"32\" height=\"32\" xlink:href=\"data:"
           + type + ";base64," + bitmap.toBase64() + "\"/></svg>\n";
}
