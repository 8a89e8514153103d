#pragma once
#include "toolkit/controls/Picture.h"

#include <QComboBox>
#include <QList>

namespace toolkit {

// A drop-down list of choices, each a small picture and a name, in the
// panels' colours. Choices are known by an id that survives a new list.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    struct Choice
    {
        QString id;
        QString text;
        QString picturePath; // empty: no picture
        QString toolTip;     // shown over the choice in the open list; empty: none
    };

    ChoiceBox(QWidget *parent, const QColor &background, const QColor &text);
    // The new list; the choice with the current id stays chosen, else the first.
    void setChoices(const QList<Choice> &choices);
    QString currentId() const;
    // False, and the choice unchanged, when no choice has this id.
    bool setCurrentId(const QString &id);
    QStringList texts() const;

protected:
    void changeEvent(QEvent *event) override;
    // The pictures are drawn when the box first shows: a closed panel costs
    // no memory for them.
    void showEvent(QShowEvent *event) override;

private:
    QIcon iconFor(const QString &path) const;
    // The list as wide as its longest name, and pictures as tall as the text.
    void fitToText();
    void drawIcons();
    bool m_iconsDrawn = false;
};

} // namespace toolkit
