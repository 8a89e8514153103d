#pragma once
#include <QUrl>
#include <functional>

namespace toolkit {

// Hands a link (a web address, a "mailto:" address) to the desktop, which
// opens the user's browser or mail program. Tests replace the opener to
// record the links instead.
using LinkOpener = std::function<void(const QUrl &url)>;

void openLink(const QUrl &url);
// Returns the previous opener; an empty opener puts the desktop's back.
LinkOpener setLinkOpener(LinkOpener opener);

} // namespace toolkit
