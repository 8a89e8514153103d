/*
 * Outlines one control of a window with a child widget laid over it and puts a label with the
 * control's tooltip beside it. An event filter on the application watches for keys, presses and
 * moved controls, and lets them all pass on. It keeps the state up to date and calls follow(),
 * which reads that state afresh to place, show or hide the outline. A widget set by setScanned()
 * takes precedence over the focus and shows no tooltip.
 */
#include "toolkit/controls/FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace toolkit {

FocusMark::FocusMark(QWidget *window)
    : QWidget(window)
    , m_window(window)
    , m_tip(new QLabel(window))
{
    // The mark lies over the control it outlines, so clicks must fall through to that control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Looks like the platform's tooltip.
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->setPalette(QToolTip::palette());
    m_tip->setFont(QToolTip::font());
    m_tip->setAutoFillBackground(true);
    m_tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_tip->setMargin(3);
    m_tip->hide();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusMark::follow);
}

QColor FocusMark::color()
{
    return QColor(0x00, 0x00, 0xC0);
}

// An 80 x 80 control gets 3, so half the band lies over its edge; a 100 x 24 one gets 7, one pixel
// more than the band is wide.
int FocusMark::outside(QSize control)
{
    return std::min(control.width(), control.height()) >= 64 ? Width / 2 : Width + 1;
}

QWidget *FocusMark::markedWidget() const
{
    // The window remembers its focus widget while another window is active, so the mark stays
    // then.
    QWidget *focus = m_window->focusWidget();
    if (!m_keyboardInUse || !focus || focus == m_window || !focus->isVisible())
        return nullptr;
    return focus;
}

QString FocusMark::shownTip() const
{
    return m_tip->isVisible() ? m_tip->text() : QString();
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The marked control moved or took a new size (a new scale of the window).
    if ((type == QEvent::Move || type == QEvent::Resize) && isVisible()
        && (watched == markedWidget() || (m_scanned && watched == m_scanned))) {
        follow();
        return false;
    }
    // The control lit by the switches came into sight (its window shown).
    if (m_scanned && watched == m_scanned && (type == QEvent::Show || type == QEvent::Hide)) {
        follow();
        return false;
    }
    const bool key = type == QEvent::KeyPress;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                       || type == QEvent::TouchBegin;
    if (key || press) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == m_window) {
            // Read before setKeyboardInUse() changes the flag, so that appeared() goes out only
            // for the key that turns the mark on.
            const bool appearing = key && !m_keyboardInUse;
            setKeyboardInUse(key);
            if (appearing)
                emit appeared();
        }
    }
    return false;
}

void FocusMark::setKeyboardInUse(bool inUse)
{
    // Each key and press in the window ends up here; only a change between them has to move the
    // mark.
    if (inUse == m_keyboardInUse)
        return;
    m_keyboardInUse = inUse;
    follow();
}

void FocusMark::setScanned(QWidget *widget, int width, const QColor &color)
{
    m_scanned = widget;
    m_scanWidth = std::max(Width, width);
    m_scanColor = color;
    follow();
}

void FocusMark::follow()
{
    if (m_scanned) {
        // A lit widget out of sight hides the mark rather than handing it to the focus; the filter
        // calls again when the widget is shown.
        if (!m_scanned->isVisible()) {
            hide();
            m_tip->hide();
            return;
        }
        // Outside the control, so the picture lit stays whole.
        const QRect around(m_scanned->mapTo(m_window, QPoint(0, 0)), m_scanned->size());
        setGeometry(around.adjusted(-m_scanWidth, -m_scanWidth, m_scanWidth, m_scanWidth));
        m_tip->hide();
        raise();
        show();
        // A new colour at the same place changes no geometry, so the repaint has to be asked for.
        update();
        return;
    }
    QWidget *marked = markedWidget();
    if (!marked) {
        hide();
        m_tip->hide();
        return;
    }
    const QRect around(marked->mapTo(m_window, QPoint(0, 0)), marked->size());
    const int out = outside(marked->size());
    setGeometry(around.adjusted(-out, -out, out, out));
    raise();
    show();
    update();
    placeTip(marked);
}

void FocusMark::placeTip(QWidget *marked)
{
    if (marked->toolTip().isEmpty()) {
        m_tip->hide();
        return;
    }
    m_tip->setText(marked->toolTip());
    // The placing below needs the label's size for the new text.
    m_tip->adjustSize();
    // Above the mark, where a toolbar at the bottom of a small screen leaves room.
    QPoint place(geometry().center().x() - m_tip->width() / 2, y() - m_tip->height() - 2);
    if (place.y() < 0)
        place.setY(geometry().bottom() + 3);
    // In a window 800 wide a tip of 200 starts between 0 and 600. The inner max keeps the upper
    // bound from going below 0, which std::clamp doesn't allow, when the tip is wider than the
    // window.
    place.setX(std::clamp(place.x(), 0, std::max(0, m_window->width() - m_tip->width())));
    m_tip->move(place);
    m_tip->raise();
    m_tip->show();
}

void FocusMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int width = m_scanned ? m_scanWidth : Width;
    // A pen is centred on its line, so the line goes in by half the width: at 6 it runs 3 inside
    // the edge and covers pixels 0 to 6.
    const QRectF band = QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    painter.setPen(QPen(m_scanned ? m_scanColor : color(), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(band);
    // A white edge inside keeps the mark clear on dark pictures too.
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(band.adjusted(width / 2.0 + 1, width / 2.0 + 1, -width / 2.0 - 1, -width / 2.0 - 1));
}

} // namespace toolkit
