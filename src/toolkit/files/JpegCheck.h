#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>

namespace toolkit {

// libjpeg decodes each scan of a progressive JPEG over the whole picture, and
// a scan can take a few bytes: thousands of them in a small file keep a reader
// busy for minutes, inside libjpeg where nothing can stop it. A photo has
// about ten scans (a baseline one has one, CMYK up to eighteen), so the scans
// are counted first, walking the markers as libjpeg does.
constexpr int MaxJpegScans = 32;

// The scans libjpeg could meet in bytes (a JPEG when they start with its SOI),
// counted no further than stopAfter. Never fewer than libjpeg would decode.
int jpegScanCount(const QByteArray &bytes, int stopAfter = MaxJpegScans + 1);

// The size the JPEG's frame header declares, or an invalid size.
QSize jpegFrameSize(const QByteArray &bytes);

// Why the bytes, when they are a JPEG, may not be decoded (Dutch), or "".
QString jpegRefusal(const QByteArray &bytes);

} // namespace toolkit
