/*
 * Walks a MIDI file from header to chunks to events and returns the first thing that rules it out,
 * without playing a note. Lengths found in the file are compared with the bytes that remain before
 * they are used to move on. The two helpers read its numbers: big() those of fixed size,
 * readNumber() those of variable length.
 */
#include "toolkit/sound/MidiCheck.h"

namespace toolkit {

namespace {

// Most significant byte first: 00 00 01 E0 gives 480. The caller makes sure that the bytes exist;
// size is at most 4, or the value would lose its top bits.
quint32 big(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | uchar(bytes.at(at + i));
    return value;
}

// A MIDI variable-length number, at most four bytes, inside [at, end).
bool readNumber(const QByteArray &bytes, qsizetype *at, qsizetype end, quint32 *value)
{
    *value = 0;
    // Seven bits a byte, the high bit meaning that more follow: 81 48 gives 1 * 128 + 72 = 200. A
    // fourth byte that still has the high bit set, or reaching end, is a failure.
    for (int i = 0; i < 4 && *at < end; ++i) {
        const uchar byte = uchar(bytes.at((*at)++));
        *value = *value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

QString midiProblem(const QByteArray &bytes)
{
    // Far above our tunes (a few thousand events, a handful of tracks).
    constexpr int MaxTracks = 64;
    constexpr qint64 MaxEvents = 100000;
    // The size test comes first: it covers the reads up to offset 13 here and below.
    if (bytes.size() < 14 || !bytes.startsWith("MThd") || big(bytes, 4, 4) < 6)
        return QStringLiteral("not a Standard MIDI file");
    // A header may be longer than 6 bytes; the extra ones are skipped. 64 bits keep a huge length
    // from wrapping round.
    const qint64 headerEnd = 8 + qint64(big(bytes, 4, 4));
    if (headerEnd > bytes.size())
        return QStringLiteral("the header is cut off");
    const int format = int(big(bytes, 8, 2));
    const int tracks = int(big(bytes, 10, 2));
    const int division = int(big(bytes, 12, 2));
    if (format > 2)
        return QStringLiteral("unknown MIDI format %1").arg(format);
    if (tracks < 1 || tracks > MaxTracks)
        return QStringLiteral("%1 tracks (1 to %2 are played)").arg(tracks).arg(MaxTracks);
    if (division & 0x8000)
        return QStringLiteral("SMPTE time division is not played");
    if (division == 0)
        return QStringLiteral("a time division of 0");
    qint64 events = 0;
    int found = 0;
    qsizetype at = headerEnd;
    while (found < tracks) {
        if (at + 8 > bytes.size())
            return QStringLiteral("the file ends after %1 of its %2 tracks").arg(found).arg(tracks);
        const qint64 length = big(bytes, at + 4, 4);
        const qsizetype begin = at + 8;
        if (length > bytes.size() - begin)
            return QStringLiteral("a chunk claims %1 bytes, more than the file holds").arg(length);
        const qsizetype end = begin + qsizetype(length);
        // Moved on before the events are read, so the next chunk is found by the length of this
        // one, whatever it contains.
        at = end;
        if (bytes.mid(begin - 8, 4) != "MTrk")
            continue; // an unknown chunk is skipped, as the format says
        ++found;
        qsizetype p = begin;
        uchar running = 0;
        while (p < end) {
            // Counted over all tracks together.
            if (++events > MaxEvents)
                return QStringLiteral("more than %1 events").arg(MaxEvents);
            quint32 delta = 0;
            if (!readNumber(bytes, &p, end, &delta) || p >= end)
                return QStringLiteral("track %1 is cut off").arg(found);
            // Running status: an event that starts with a data byte repeats the last channel
            // status. After 90 3C 40, the bytes 00 3E 40 are a delta of 0 and another 90 event. p
            // stays on the 3E, which is counted among the data bytes below.
            uchar status = uchar(bytes.at(p));
            if (status & 0x80)
                ++p;
            else if (!running)
                return QStringLiteral("track %1 has data without a status").arg(found);
            else
                status = running;
            quint32 size = 0;
            if (status == 0xFF) {
                if (p >= end)
                    return QStringLiteral("track %1 is cut off").arg(found);
                const uchar type = uchar(bytes.at(p++));
                if (!readNumber(bytes, &p, end, &size) || size > quint64(end - p))
                    return QStringLiteral("track %1 has a meta event longer than the track").arg(found);
                // A tempo that is not three bytes long counts as 0 and is refused. 07 A1 20 is
                // 500000, or 120 beats a minute, and passes.
                if (type == 0x51) {
                    const quint32 tempo = size == 3 ? big(bytes, p, 3) : 0;
                    // 20 to 1000 beats a minute.
                    if (tempo < 60000 || tempo > 3000000)
                        return QStringLiteral("a tempo of %1 microseconds a beat").arg(tempo);
                }
                // Meta and system-exclusive events end running status; the next event must bring
                // its own.
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                if (!readNumber(bytes, &p, end, &size) || size > quint64(end - p))
                    return QStringLiteral("track %1 has a system-exclusive message longer than the track").arg(found);
                running = 0;
            } else if (status >= 0xF0) {
                return QStringLiteral("track %1 has the status byte %2").arg(found).arg(status, 2, 16);
            } else {
                running = status;
                // Program change (C0) and channel pressure (D0) carry one data byte, the other
                // channel messages two.
                size = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (size > quint64(end - p))
                    return QStringLiteral("track %1 is cut off").arg(found);
            }
            p += qsizetype(size);
        }
    }
    return {};
}

} // namespace toolkit
