// The JPEG scan count and frame size in front of libjpeg, alone and inside an SVG. Besides not
// crashing or hanging: it counts only scans that are there (each at a 0xFFDA
// of the bytes), never more than asked, and what it refuses, the SVG guard
// refuses embedded too.
#include "toolkit/files/JpegCheck.h"
#include "toolkit/files/SvgGuard.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const int all = toolkit::jpegScanCount(bytes, INT_MAX);
    if (all > bytes.count("\xFF\xDA"))
        abort();
    if (!bytes.startsWith("\xFF\xD8") && all != 0)
        abort();
    for (const int stop : {1, 3, toolkit::MaxJpegScans + 1}) {
        const int counted = toolkit::jpegScanCount(bytes, stop);
        if (counted > stop || counted != qMin(all, stop))
            abort();
    }
    const QSize frame = toolkit::jpegFrameSize(bytes);
    if (frame.isValid() && (all == 0 && !bytes.startsWith("\xFF\xD8")))
        abort();
    const bool refused = !toolkit::jpegRefusal(bytes).isEmpty();
    if (refused != (all > toolkit::MaxJpegScans))
        abort();
    if (refused && bytes.startsWith("\xFF\xD8\xFF")) {
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                               "<image xlink:href=\"data:image/jpeg;base64,"
                               + bytes.toBase64() + "\"/></svg>";
        if (toolkit::svgRefusal(svg).isEmpty())
            abort();
    }
    return 0;
}
