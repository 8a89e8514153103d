#include "toolkit/files/JpegCheck.h"

#include <cstring>

namespace toolkit {

namespace {

// Walks the markers as libjpeg meets them, counting scans up to stopAfter;
// the first frame header's size goes to *frame.
int walk(const QByteArray &bytes, int stopAfter, QSize *frame)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    // libjpeg reads nothing that does not start with SOI.
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    int scans = 0;
    qsizetype at = 2;
    while (at < size) {
        // The next marker as libjpeg finds it: anything before a 0xFF is
        // skipped (entropy-coded data, or garbage it only warns about), so is
        // fill 0xFF, and 0xFF00 is a stuffed byte inside a scan's data.
        const void *found = std::memchr(data + at, 0xFF, size_t(size - at));
        if (!found)
            break;
        qsizetype next = static_cast<const uchar *>(found) - data + 1;
        while (next < size && data[next] == 0xFF)
            ++next;
        if (next >= size)
            break;
        const uchar marker = data[next];
        at = next + 1;
        // A stuffed byte, a restart marker or TEM: no segment follows.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // At EOI libjpeg is done; a second SOI is an error.
        if (marker == 0xD8 || marker == 0xD9)
            break;
        // Reserved markers end the decode, except inside a scan where libjpeg
        // may skip them looking for a restart: read on without skipping their
        // supposed length, so no scan behind one goes uncounted.
        if (marker < 0xC0)
            continue;
        if (marker == 0xDA && ++scans >= stopAfter)
            break;
        if (at + 2 > size)
            break;
        // A frame header (SOFn; C4, C8 and CC are tables): its lines, then samples a line.
        const bool sof = marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && frame && !frame->isValid() && at + 7 <= size)
            *frame = QSize(data[at + 5] << 8 | data[at + 6], data[at + 3] << 8 | data[at + 4]);
        const int length = data[at] << 8 | data[at + 1];
        // A length below 2 is skipped by libjpeg as none at all.
        at += length < 2 ? 2 : length;
    }
    return scans;
}

} // namespace

int jpegScanCount(const QByteArray &bytes, int stopAfter)
{
    return walk(bytes, stopAfter, nullptr);
}

QSize jpegFrameSize(const QByteArray &bytes)
{
    // libjpeg wants the frame header before the first scan.
    QSize frame;
    walk(bytes, 1, &frame);
    return frame;
}

QString jpegRefusal(const QByteArray &bytes)
{
    if (jpegScanCount(bytes) <= MaxJpegScans)
        return {};
    return QStringLiteral("de JPEG-afbeelding is opgebouwd uit meer dan %1 lagen (scans), een gewone foto uit "
                          "hooguit een stuk of tien; zo'n bestand kost te veel tijd om te lezen")
        .arg(MaxJpegScans);
}

} // namespace toolkit
