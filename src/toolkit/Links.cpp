#include "toolkit/Links.h"

#include <QDesktopServices>

namespace toolkit {

namespace {
void openOnDesktop(const QUrl &url)
{
    // The page stays as it is whether or not a program was found for the link.
    QDesktopServices::openUrl(url);
}

LinkOpener &currentOpener()
{
    static LinkOpener opener = openOnDesktop;
    return opener;
}
} // namespace

void openLink(const QUrl &url)
{
    currentOpener()(url);
}

LinkOpener setLinkOpener(LinkOpener opener)
{
    LinkOpener previous = currentOpener();
    currentOpener() = opener ? std::move(opener) : LinkOpener(openOnDesktop);
    return previous;
}

} // namespace toolkit
