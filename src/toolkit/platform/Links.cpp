#include "toolkit/platform/Links.h"
#include "toolkit/platform/Replaceable.h"

#include <QDesktopServices>

namespace toolkit {

namespace {
void openOnDesktop(const QUrl &url)
{
    // The page stays as it is whether or not a program was found for the link.
    QDesktopServices::openUrl(url);
}

Replaceable<void(const QUrl &)> &linkOpener()
{
    static Replaceable<void(const QUrl &)> opener(openOnDesktop);
    return opener;
}
} // namespace

void openLink(const QUrl &url)
{
    linkOpener()(url);
}

LinkOpener setLinkOpener(LinkOpener opener)
{
    return linkOpener().replace(std::move(opener));
}

} // namespace toolkit
