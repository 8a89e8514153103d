#pragma once
#include <QByteArray>
#include <QSize>

// Pictures made to cost a reader time at a small size, built in the test.

// A progressive JPEG of the given size, as Qt writes one: ten scans.
QByteArray progressiveJpeg(QSize size = QSize(32, 32));

// That JPEG with its last scan, and the Huffman table before it, repeated
// extraScans times before the end: libjpeg decodes each one over the whole
// picture, so time grows with their number while the file stays small.
QByteArray scanBombJpeg(int extraScans, QSize size = QSize(32, 32));

// The scans a JPEG's markers announce, counted here on their own.
int scansIn(const QByteArray &jpeg);

// A small SVG that embeds the bitmap as a data: URL of the given type.
QByteArray svgEmbedding(const QByteArray &bitmap, const QByteArray &type = "image/jpeg");
