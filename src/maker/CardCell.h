#pragma once
#include <QFrame>

class QLabel;
class QLineEdit;

namespace maker {

// One card of the table: its picture with its name under it. A click makes it
// the card the picture search fills, and on the picture asks to hear its
// name; a picture file dropped on it is taken.
class CardCell : public QFrame
{
    Q_OBJECT
public:
    explicit CardCell(int line, int field, QWidget *parent = nullptr);

    static constexpr int PictureSide = 52;

    int line() const { return m_line; }
    int field() const { return m_field; } // the picture field, 0-3

    void show(const QPixmap &picture, const QString &name, bool editable);
    // The problems' texts; none clears the mark.
    void setProblems(const QStringList &texts, bool warningsOnly);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool hasProblem() const { return !m_problems.isEmpty(); }
    QString problemText() const { return m_problems.join(QLatin1Char('\n')); }

    // A small speaker in the picture's corner: the name has her recording.
    void setRecorded(bool recorded);
    bool isRecorded() const;

    QLabel *pictureLabel() const { return m_picture; }
    QLineEdit *nameEdit() const { return m_name; }

signals:
    void chosen(int line, int field);
    void pictureClicked(int line, int field);
    void nameTyped(int line, int field, const QString &name);
    void nameFinished();
    void fileDropped(int line, int field, const QString &file);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();

    int m_line;
    int m_field;
    QLabel *m_picture;
    QLineEdit *m_name;
    QLabel *m_speaker;
    QStringList m_problems;
    bool m_warningsOnly = false;
    bool m_selected = false;
    bool m_editable = true;
};

} // namespace maker
