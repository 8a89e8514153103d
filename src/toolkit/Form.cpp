#include "toolkit/Form.h"
#include "toolkit/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace toolkit {

namespace {
Qt::WindowFlags flagsFor(Form::Style style)
{
    switch (style) {
    case Form::MainWindow:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case Form::Borderless:
        return Qt::Tool | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}
} // namespace

Form::Form(Style style)
    : QWidget(nullptr, flagsFor(style))
{
}

void Form::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::setRestoredClientSize(double width, double height)
{
    const QSize size = twipsSize(width, height);
    resize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void Form::closeForm()
{
    m_closing = true;
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    closeButtonPressed();
    // The handler may itself close the window; Qt drops a close() nested in
    // this event, so the event must carry it out.
    if (m_closing)
        event->accept();
}

void Form::processPendingEvents()
{
    ++m_yields;
    QCoreApplication::processEvents();
    --m_yields;
    if (m_yields == 0 && m_deletePending)
        deleteLater();
}

void Form::closeAndDeleteLater()
{
    closeForm();
    // A deleteLater() posted from inside our yield would run before the yield
    // returns (Qt deletes it once the handler that posted it is done), under
    // the step that yielded. So it waits for the outermost yield to end.
    if (m_yields > 0)
        m_deletePending = true;
    else
        deleteLater();
}

void Form::stackFrontToBack(const QList<QWidget *> &widgets)
{
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        (*it)->raise();
}

} // namespace toolkit
