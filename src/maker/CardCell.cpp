/*
 * Shows one card of the theme table and turns what is done to it into signals that carry its line
 * and field. The card stores no theme data itself: its owner hands it a picture, a name, problems
 * and marks, and hears back about clicks, typing and dropped files. The name field's events pass
 * through an event filter, because clicks and drops there would not reach the card's own handlers.
 * Problems and selection both end in restyle(), which builds the whole style sheet from the stored
 * state.
 */
#include "maker/CardCell.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QUrl>
#include <QVBoxLayout>

namespace maker {

namespace {
// Looks at the first URL alone: of three files dropped together the first is taken. A web address
// gives an empty string, which both drag handlers treat as nothing to take.
QString localFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return {};
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
} // namespace

CardCell::CardCell(int line, int field, QWidget *parent)
    : QFrame(parent)
    , m_line(line)
    , m_field(field)
    , m_picture(new QLabel(this))
    , m_name(new QLineEdit(this))
    , m_speaker(new QLabel(m_picture))
{
    setObjectName(QStringLiteral("cell%1_%2").arg(line).arg(field));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    // Thin margins: the name field takes the card's whole width.
    layout->setContentsMargins(1, 2, 1, 2);
    layout->setSpacing(2);
    m_picture->setFixedSize(PictureSide, PictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_speaker->setObjectName(QStringLiteral("opname"));
    m_speaker->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(14, 14));
    m_speaker->setToolTip(QStringLiteral("Deze naam is ingesproken."));
    // The label is a child of the picture, so this counts in the picture's own pixels: 52 - 15 =
    // 37, the top right corner.
    m_speaker->setGeometry(PictureSide - 15, 0, 15, 15);
    m_speaker->hide();
    m_name->setAlignment(Qt::AlignCenter);
    QFont small = m_name->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    m_name->setFont(small);
    m_name->setTextMargins(0, 0, 0, 0);
    // Room for a long word whole ("kunstschilder"): beyond the text, Qt's line
    // edit keeps 2 pixels a side and its frame.
    QStyleOptionFrame option;
    option.initFrom(m_name);
    option.lineWidth = m_name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_name);
    const QRect inner = m_name->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_name);
    // What the style takes from the field's width for its frame; a style that reports more room
    // than the field has gives a negative number, which qMax() below turns into 0.
    const int frame = option.rect.width() - inner.width();
    m_name->setMinimumWidth(QFontMetrics(small).horizontalAdvance(QStringLiteral("kunstschilder")) + 4
                            + qMax(frame, 0));
    m_name->setMaxLength(40);
    m_name->installEventFilter(this);
    m_name->setAcceptDrops(false); // a dropped file is the card's, not text for the name
    layout->addWidget(m_name);
    // textEdited comes from typing and not from setText(), so a name filled in by show() is not
    // sent back as if it were typed.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { emit nameTyped(m_line, m_field, text); });
    connect(m_name, &QLineEdit::editingFinished, this, &CardCell::nameFinished);
    restyle();
}

void CardCell::show(const QPixmap &picture, const QString &name, bool editable)
{
    m_picture->setPixmap(picture);
    if (picture.isNull())
        m_picture->setText(editable ? QStringLiteral("+") : QString());
    // setText() puts the cursor at the end. While a name is typed the two texts are already equal,
    // so the cursor stays in the middle of the word.
    if (m_name->text() != name)
        m_name->setText(name);
    m_name->setReadOnly(!editable);
    m_editable = editable;
}

void CardCell::setRecorded(bool recorded)
{
    m_speaker->setVisible(recorded);
}

bool CardCell::isRecorded() const
{
    // isHidden() asks for the label's own state; isVisible() would also be false while the window
    // itself is not on the screen yet.
    return !m_speaker->isHidden();
}

void CardCell::setProblems(const QStringList &texts, bool warningsOnly)
{
    // Checked at every keystroke: a card whose problems stay is left alone.
    if (texts == m_problems && warningsOnly == m_warningsOnly)
        return;
    m_problems = texts;
    m_warningsOnly = warningsOnly;
    setToolTip(texts.join(QLatin1Char('\n')));
    restyle();
}

void CardCell::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    restyle();
}

void CardCell::restyle()
{
    // Red for what spoils the game, orange for a warning, blue for the card the search fills.
    // The thin edge is padded to the thick one's width: a problem found moves no card.
    QString border = QStringLiteral("1px solid #b8b8b8; padding: 1px");
    if (!m_problems.isEmpty())
        border = m_warningsOnly ? QStringLiteral("2px solid #e08a00") : QStringLiteral("2px solid #d01010");
    const QString background = m_selected ? QStringLiteral("#cfe3ff") : QStringLiteral("white");
    // Qt style sheets write the "::" of a class name as "--". Naming the class keeps the border
    // off the labels and the name field inside the card.
    setStyleSheet(
        QStringLiteral("maker--CardCell { border: %1; border-radius: 4px; background: %2; }").arg(border, background));
}

void CardCell::mousePressEvent(QMouseEvent *event)
{
    // chosen goes out first: the window speaks the name of the chosen card when pictureClicked
    // arrives, so the other order would speak the previous card's name.
    emit chosen(m_line, m_field);
    if (!m_picture->pixmap().isNull() && m_picture->geometry().contains(event->position().toPoint()))
        emit pictureClicked(m_line, m_field);
    QFrame::mousePressEvent(event);
}

bool CardCell::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the name field, or Tab into it, never reaches mousePressEvent(); the focus it
    // gets chooses the card instead.
    if (watched == m_name && event->type() == QEvent::FocusIn)
        emit chosen(m_line, m_field);
    return QFrame::eventFilter(watched, event);
}

void CardCell::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only after the drag was accepted, so a card that can't be edited shows at
    // once that it takes nothing.
    if (m_editable && !localFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CardCell::dropEvent(QDropEvent *event)
{
    const QString file = localFile(event->mimeData());
    if (!m_editable || file.isEmpty())
        return;
    event->acceptProposedAction();
    emit fileDropped(m_line, m_field, file);
}

} // namespace maker
