#pragma once
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QUndoStack>

namespace maker {

// One theme as the teacher edits it: its name, the picture that stands for it
// and the fifteen lines of the pairs file, eight fields each, as the game reads
// them (fields 0-3 pictures, 4-7 their names; 0, 1, 4, 5 serve level 1, the
// rest level 2). Every edit is a step on the undo stack; saving writes the
// game's own format into the theme's folder.
class ThemeDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int Lines = 15;
    static constexpr int Fields = 8;
    static constexpr int NameOffset = 4; // a picture field's name is 4 fields on

    explicit ThemeDocument(QObject *parent = nullptr);

    // Reads folder's thema.txt and Data/plonkies.txt through the game's readers.
    // A missing pairs file opens as fifteen empty lines; a missing thema.txt
    // gives the name the game lists it by (the folder's, when none is given).
    // False with a Dutch reason.
    bool open(const QString &folder, bool readOnly, QString *error, const QString &listedName = QString());
    // An empty theme for folder; nothing is written before save().
    void makeNew(const QString &folder, const QString &name);

    QString folder() const { return m_folder; }
    QString pairsFile() const;
    bool isReadOnly() const { return m_readOnly; }
    // Never saved: its folder holds at most pictures chosen since.
    bool isNew() const { return m_new; }
    bool isModified() const { return !m_undo.isClean(); }
    QUndoStack *undoStack() { return &m_undo; }

    QString name() const { return m_name; }
    QString picture() const { return m_picture; } // a literal: \Beeld\koe.svg
    QString field(int line, int field) const;     // line 1-15, field 0-7
    QList<QStringList> lines() const { return m_lines; }
    // Where the game finds a picture literal of this theme.
    QString picturePath(const QString &literal) const;

    // The edits, each one undo step.
    void setName(const QString &name);
    void setThemePicture(const QString &literal);
    void setField(int line, int field, const QString &value);
    // A name as it is being typed (line 0, field 0: the theme's): the keys
    // typed into one field until finishTyping() are one undo step.
    void typeName(int line, int field, const QString &value);
    void finishTyping();
    bool isTyping() const { return m_typing; }
    // A picture field and its name together, as a library choice sets them.
    void setPictureAndName(int line, int pictureField, const QString &literal, const QString &name);
    // Everything at once, as a kept copy of unsaved changes has it: one step,
    // undone back to the theme as it was opened.
    void takeAll(const QString &name, const QString &picture, const QList<QStringList> &lines);

    // A card name's recording in the teacher's voice, as a wave file's bytes
    // (toolkit/sound/VoiceRecording.h): unsaved first, else the theme's
    // "Stem/<name>.wav". Empty: the computer voice says it.
    QByteArray recording(const QString &name) const;
    // Cheaper: the file is there (the game still checks its form).
    bool hasRecording(const QString &name) const;
    // One undo step: the name's recording becomes wave; empty takes it out.
    // Written to the folder at save(); a name that can't name a file has none.
    void setRecording(const QString &name, const QByteArray &wave);

    // What save() writes.
    QByteArray pairsBytes() const;
    QByteArray themeInfoBytes() const;
    bool save(QString *error);
    // Its files differ from what was opened or last saved here: another
    // window or program saved it since.
    bool changedOnDisk() const;
    // The lines as they stand, for the board to play, in folder (never the
    // theme's own): the pairs file as save() writes it, beside links to the
    // theme's pictures and pronunciation table. The pairs file, or empty with
    // a Dutch reason.
    QString writeCopy(const QString &folder, QString *error) const;

    // The same lines as a new own theme in folder, not yet saved there.
    void relocate(const QString &folder, const QString &name);
    // The same theme, its folder renamed: before the first save only.
    void moveTo(const QString &folder) { m_folder = folder; }
    // Kept off the undo stack: the name was written to thema.txt already.
    void takeSavedName(const QString &name);

    // What a field may hold: no separators, no control characters, a name no
    // longer than the game takes.
    static QString cleaned(const QString &value, bool isName);

signals:
    void changed();

private:
    friend class EditCommand;
    friend class RecordingCommand;
    struct Change
    {
        int line; // 0: the theme's own fields
        int field;
        QString before;
        QString after;
    };
    void edit(const QString &text, QList<Change> changes);
    void apply(const QList<Change> &changes, bool undo);
    QString &slot(int line, int field);
    QByteArray diskState() const;

    QString m_folder;
    QString m_name;
    QString m_picture;
    QList<QStringList> m_lines;
    QByteArray m_diskState; // thema.txt and the pairs file as last read or written
    bool m_readOnly = false;
    bool m_new = false;
    bool m_crlf = false;
    bool m_typing = false;
    int m_typedLine = 0;
    int m_typedField = 0;
    QUndoStack m_undo;
    // Recordings changed since the last save, by their file ("Stem/koe.wav");
    // empty bytes: removed.
    QMap<QString, QByteArray> m_recordings;
};

} // namespace maker
