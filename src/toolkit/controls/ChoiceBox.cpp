#include "toolkit/controls/ChoiceBox.h"

#include <QAbstractItemView>
#include <QEvent>

namespace toolkit {

namespace {
constexpr int PicturePathRole = Qt::UserRole + 1;
} // namespace

ChoiceBox::ChoiceBox(QWidget *parent, const QColor &background, const QColor &text)
    : QComboBox(parent)
{
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        palette.setColor(role, text);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    // A long list would cover the board: a few rows and a scroll bar.
    setMaxVisibleItems(8);
}

QIcon ChoiceBox::iconFor(const QString &path) const
{
    if (path.isEmpty())
        return {};
    // A picture that can't be read leaves its row without one; the theme is
    // judged when it is played, not when it is listed.
    const Picture picture = Picture::load(path);
    if (picture.isNull())
        return {};
    // Drawn large once: the box draws it down to the size of its text, also
    // on a board scaled up.
    constexpr int Side = 64;
    return QIcon(picture.pixmap(fittedSize(picture.naturalSize(), QSize(Side, Side)), devicePixelRatioF()));
}

void ChoiceBox::setChoices(const QList<Choice> &choices)
{
    const QString keep = currentId();
    const QSignalBlocker quiet(this);
    clear();
    for (const Choice &choice : choices) {
        addItem(choice.text, choice.id);
        setItemData(count() - 1, choice.picturePath, PicturePathRole);
        if (!choice.toolTip.isEmpty())
            setItemData(count() - 1, choice.toolTip, Qt::ToolTipRole);
    }
    m_iconsDrawn = false;
    if (isVisible())
        drawIcons();
    const int index = findData(keep);
    setCurrentIndex(index >= 0 ? index : 0);
    fitToText();
}

void ChoiceBox::drawIcons()
{
    if (m_iconsDrawn)
        return;
    m_iconsDrawn = true;
    // The drop-down list, a window of its own, is made only now too.
    view()->setPalette(palette());
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, iconFor(itemData(i, PicturePathRole).toString()));
    fitToText();
}

void ChoiceBox::showEvent(QShowEvent *event)
{
    drawIcons();
    QComboBox::showEvent(event);
}

void ChoiceBox::fitToText()
{
    const int side = fontMetrics().height();
    setIconSize(QSize(side, side));
    if (m_iconsDrawn)
        view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + side);
}

void ChoiceBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

QString ChoiceBox::currentId() const
{
    return currentData().toString();
}

bool ChoiceBox::setCurrentId(const QString &id)
{
    const int index = findData(id);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

QStringList ChoiceBox::texts() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << itemText(i);
    return result;
}

} // namespace toolkit
