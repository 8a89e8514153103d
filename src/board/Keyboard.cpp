// Play by keyboard: Up and Down over the cards, Space or Enter to pick one up,
// Left and Right over the targets, Enter to drop, Escape to put it back; Tab
// through everything else the mouse can reach.
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/FocusMark.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace board {

using namespace toolkit;

namespace {
template<typename Array>
int indexIn(const Array &controls, const QWidget *widget)
{
    for (int i = 0; i < int(controls.size()); ++i) {
        if (controls[i] == widget)
            return i;
    }
    return -1;
}
} // namespace

void frmPlonkies::setUpKeyboard()
{
    for (Image *card : m_ui.imgBeeld1)
        card->setFocusPolicy(Qt::TabFocus);
    for (Image *icon :
         {m_ui.imgInfo, m_ui.imgMuziek, m_ui.imgMuziek2, m_ui.imgHelp, m_ui.imgInstellen, m_ui.imgSluiten})
        icon->setFocusPolicy(Qt::TabFocus);
    m_focusMark = new FocusMark(this);
    // Until the key that brought it up has been handled.
    connect(m_focusMark, &FocusMark::appeared, this, [this] {
        m_markAppeared = true;
        QMetaObject::invokeMethod(
            this, [this] { m_markAppeared = false; }, Qt::QueuedConnection);
    });
}

void frmPlonkies::markCard(int i)
{
    m_ui.imgBeeld1[std::clamp(i, 0, Cards - 1)]->setFocus(Qt::OtherFocusReason);
}

bool frmPlonkies::cardPlaced(int i) const
{
    for (int j = 0; j < Cards; ++j) {
        if (m_ui.imgBeeld2[j]->tag() == m_ui.imgBeeld1[i]->tag())
            return m_dealer.oefening().placed(j);
    }
    return false;
}

void frmPlonkies::markNextCard(int i)
{
    for (int step = 1; step <= Cards; ++step) {
        const int next = (i + step) % Cards;
        if (!cardPlaced(next)) {
            markCard(next);
            return;
        }
    }
    markCard(i);
}

void frmPlonkies::markTarget(int j)
{
    m_ui.imgBeeld2[std::clamp(j, 0, 3)]->setFocus(Qt::OtherFocusReason);
}

void frmPlonkies::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    Form_KeyDown(event->key());
}

void frmPlonkies::Form_KeyDown(int key)
{
    QWidget *focus = focusWidget();
    const int card = indexIn(m_ui.imgBeeld1, focus);
    const int target = indexIn(m_ui.imgBeeld2, focus);
    const bool activate = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;

    if (key == Qt::Key_Escape) {
        if (m_pickedCard >= 0) {
            const int picked = m_pickedCard;
            putDownCard();
            markCard(picked);
        } else if (target >= 0) {
            markCard(0);
        }
    } else if (card >= 0) {
        // The first arrow shows the mark on the card that has the focus, the top one in a new round.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && !std::exchange(m_markAppeared, false))
            markCard(card + (key == Qt::Key_Up ? -1 : 1));
        else if (activate) {
            pickUpCard(card);
            markTarget(0);
        }
    } else if (target >= 0) {
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            markTarget(target + (key == Qt::Key_Left ? -1 : 1));
        else if (activate && m_pickedCard >= 0) {
            const int picked = m_pickedCard;
            imgBeeld2_Click(target);
            // Put down on a right drop: the mark goes on to the next card
            // still to place, unless the exercise is complete and "Nog eens ?" took it.
            if (m_pickedCard < 0 && !m_ui.cmdOpnieuw->isVisible())
                markNextCard(picked);
        }
    } else if (activate && tabStops().contains(focus)) {
        // The toolbar icons, and the buttons of the panels for Enter (they
        // take Space themselves).
        if (auto *control = qobject_cast<Control *>(focus))
            control->click();
        else if (auto *button = qobject_cast<QAbstractButton *>(focus))
            button->click();
    } else if (!focus && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        markCard(0);
    }
}

QList<QWidget *> frmPlonkies::tabStops(bool reachableOnly) const
{
    QList<QWidget *> stops;
    const auto reachable = [this](QWidget *w) { return w->isVisibleTo(this) && w->isEnabled(); };
    for (Image *card : m_ui.imgBeeld1)
        stops << card;
    for (Image *icon :
         {m_ui.imgInfo, m_ui.imgMuziek, m_ui.imgMuziek2, m_ui.imgHelp, m_ui.imgInstellen, m_ui.imgSluiten})
        stops << icon;
    // The settings panels from the top down, so "Sluiten" comes last.
    for (Frame *panel : {m_ui.fraMuziek, m_ui.fraMore, m_ui.fraInstellen2, m_ui.fraInstellen}) {
        QList<QWidget *> controls;
        for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->focusPolicy() & Qt::TabFocus)
                controls << w;
        }
        std::sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) {
            return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
        });
        stops << controls;
    }
    stops << m_ui.cmdOpnieuw;
    if (reachableOnly)
        stops.removeIf([&](QWidget *w) { return !reachable(w); });
    return stops;
}

bool frmPlonkies::focusNextPrevChild(bool next)
{
    QWidget *focus = focusWidget();
    const QList<QWidget *> stops = tabStops(true);
    QWidget *to = nullptr;
    if (indexIn(m_ui.imgBeeld2, focus) >= 0) {
        // From the targets, as from the cards: on to the toolbar, or back to the card in hand.
        to = next ? stops.value(Cards, stops.first()) : m_ui.imgBeeld1[m_pickedCard >= 0 ? m_pickedCard : Cards - 1];
    } else {
        // Walk the whole order from where the focus is, so a control that was
        // just hidden or disabled hands on to its neighbour.
        const QList<QWidget *> order = tabStops(false);
        const int at = order.indexOf(focus);
        for (int step = 1; at >= 0 && step <= order.size() && !to; ++step) {
            QWidget *w = order.at((at + (next ? step : -step) + order.size()) % order.size());
            if (stops.contains(w))
                to = w;
        }
        if (!to)
            to = next ? stops.first() : stops.last();
    }
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace board
