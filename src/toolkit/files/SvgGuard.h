#pragma once
#include <QByteArray>
#include <QString>

namespace toolkit {

// Qt Svg reads whatever an <image> refers to, a FIFO or a device included,
// and has no switch against it. So the bytes are parsed first, decoding them
// as Qt Svg will, and refused when anything in them could name a file: a
// DOCTYPE (defaults and entities can supply an href unseen), an entity or a
// processing instruction, an href that is not "#..." or an embedded bitmap,
// a url(...) to outside, or a style that imports. Compressed bytes and XML
// that does not parse (nesting too deep included) are refused too.
// Returns the reason in Dutch, or "" for bytes that may be drawn.
QString svgRefusal(const QByteArray &svg);

} // namespace toolkit
