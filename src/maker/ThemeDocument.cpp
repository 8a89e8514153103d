/*
 * Keeps one theme in memory as fifteen lines of eight fields plus a name and picture, and turns
 * changes to them into undo steps. Setters clean their input and hand before and after values to a
 * command; pushing it on the stack runs redo(), which writes the values through apply() and emits
 * changed(). Recordings take a parallel path: changed ones wait in m_recordings, ahead of the
 * files on disk, until save() writes them. open() and save() both note the disk's bytes, so
 * changedOnDisk() can later tell whether another writer came by.
 */
#include "maker/ThemeDocument.h"
#include "pairs/PairsReader.h"
#include "spel/Bibliotheek.h"
#include "spel/PairsFile.h"
#include "spel/TextLines.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoCommand>

namespace maker {

namespace {
const QString PairsLiteral = QStringLiteral("\\Data\\plonkies.txt");
constexpr qint64 MaxInfoBytes = 4096;
enum ThemeField { NameField = 0, PictureField = 1 };
// What a teacher types stays well within what the card's label shows (about
// 20 letters); the game itself reads names up to PairsFile::MaxNameLength.
constexpr int TypedNameLength = 40;
} // namespace

// One undo step over one or more fields. The constructor changes nothing: QUndoStack::push() calls
// redo() at once, and that makes the edit.
class EditCommand : public QUndoCommand
{
public:
    EditCommand(ThemeDocument *document, const QString &text, QList<ThemeDocument::Change> changes)
        : QUndoCommand(text)
        , m_document(document)
        , m_changes(std::move(changes))
    {
    }
    static constexpr int Typing = 1;
    // QUndoStack only tries to merge commands with equal ids other than -1, so ordinary edits stay
    // separate steps and only typed keys are offered to mergeWith().
    int id() const override { return m_typing ? Typing : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // The cast holds because the stack passes only a command with the same id, and Typing is
        // given out by this class alone.
        const auto *next = static_cast<const EditCommand *>(other);
        if (!m_document->m_typing || m_changes.size() != 1 || next->m_changes.size() != 1
            || m_changes.first().line != next->m_changes.first().line
            || m_changes.first().field != next->m_changes.first().field)
            return false;
        // Only the end value moves on; before stays that of the first key. Typing "k", "ko", "koe"
        // in an empty field leaves one step from "" to "koe".
        m_changes.first().after = next->m_changes.first().after;
        // True makes the stack delete the newer command. Its redo() has already run, so the
        // document holds the new text.
        return true;
    }
    bool m_typing = false;
    void redo() override { m_document->apply(m_changes, false); }
    void undo() override { m_document->apply(m_changes, true); }

private:
    // Not owned. The commands live in the document's own m_undo, so they don't outlive it.
    ThemeDocument *m_document;
    QList<ThemeDocument::Change> m_changes;
};

// A recording made, made again or wiped: the bytes before and after, so an
// undo after a save puts back what was there.
class RecordingCommand : public QUndoCommand
{
public:
    RecordingCommand(ThemeDocument *document, const QString &text, QString file, QByteArray before, QByteArray after)
        : QUndoCommand(text)
        , m_document(document)
        , m_file(std::move(file))
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    void redo() override { set(m_after); }
    void undo() override { set(m_before); }

private:
    void set(const QByteArray &bytes)
    {
        // Undo stores the old bytes as a pending change instead of dropping the entry, so the next
        // save() writes them back. Empty bytes stay in the map as "removed", which makes save()
        // delete the file.
        m_document->m_recordings.insert(m_file, bytes);
        emit m_document->changed();
    }
    ThemeDocument *m_document;
    QString m_file;
    QByteArray m_before;
    QByteArray m_after;
};

ThemeDocument::ThemeDocument(QObject *parent)
    : QObject(parent)
{
    // Gives m_lines its full size from the start. With no folder, save() refuses and recording()
    // returns nothing.
    makeNew(QString(), QString());
}

QString ThemeDocument::pairsFile() const
{
    return toolkit::Directories::join(m_folder, PairsLiteral);
}

QString ThemeDocument::picturePath(const QString &literal) const
{
    return toolkit::Directories::findPicture(pairsFile(), literal);
}

void ThemeDocument::makeNew(const QString &folder, const QString &name)
{
    m_undo.clear();
    m_recordings.clear();
    m_folder = folder;
    m_name = name;
    m_picture.clear();
    m_lines.clear();
    // Exactly Lines rows of Fields strings: slot() indexes into them without a check of its own.
    for (int line = 0; line < Lines; ++line)
        m_lines << QStringList(Fields, QString());
    m_readOnly = false;
    m_new = true;
    m_crlf = false;
    m_undo.setClean();
    emit changed();
}

// Everything is read into locals first and the members change only after the last possible
// failure, so a false return leaves the current theme and its undo steps as they were.
bool ThemeDocument::open(const QString &folder, bool readOnly, QString *error, const QString &listedName)
{
    spel::ThemeInfo info;
    QByteArray infoBytes;
    QString reason;
    // A theme without thema.txt is named after its folder, as the game lists it.
    if (!toolkit::readDataFile(folder + QStringLiteral("/thema.txt"), MaxInfoBytes, &infoBytes, &reason,
                               toolkit::SizeRule::ReadPrefix)
        || !spel::parseThemeInfo(infoBytes, &info, &reason)) {
        // Drops whatever a failed parse may have filled in, the picture included, before the name
        // is set.
        info = {};
        info.name = listedName.isEmpty() ? QFileInfo(folder).fileName() : listedName;
    }
    const QString pairs = toolkit::Directories::join(folder, PairsLiteral);
    QByteArray bytes;
    QList<QStringList> lines;
    if (toolkit::isOrdinaryFile(pairs)) {
        if (!toolkit::readDataFile(pairs, spel::PairsFile::BytesRead, &bytes, &reason, toolkit::SizeRule::ReadPrefix)) {
            *error = spel::PairsFile::unreadable(pairs, reason);
            return false;
        }
        spel::PairsFile file;
        if (!file.load(bytes, &reason)) {
            *error = spel::PairsFile::unreadable(pairs, reason);
            return false;
        }
        for (int line = 1; line <= file.lineCount(); ++line)
            lines << file.fields(line);
    }
    m_undo.clear();
    m_folder = folder;
    m_name = info.name;
    m_picture = info.picture;
    m_lines.clear();
    // Brings any file to the fixed size: a file of 12 lines gets three empty ones, short lines are
    // padded to eight fields, and what goes beyond is not taken over.
    for (int line = 0; line < Lines; ++line) {
        QStringList fields = lines.value(line);
        fields.resize(Fields);
        m_lines << fields;
    }
    m_readOnly = readOnly;
    m_new = false;
    // Saved with the line ends it came with, so an unchanged file stays the same bytes.
    const qsizetype end = bytes.indexOf('\n');
    // The first line end decides for the whole file. In "koe\r\n" the newline is at 4 and byte 3
    // is '\r', so true. The end > 0 test covers both no newline (-1) and one at the very start.
    m_crlf = end > 0 && bytes.at(end - 1) == '\r';
    // Reads through m_folder, so it has to come after the folder is set.
    m_diskState = diskState();
    m_undo.setClean();
    emit changed();
    return true;
}

QByteArray ThemeDocument::diskState() const
{
    QByteArray info;
    QByteArray pairs;
    QString ignored;
    toolkit::readDataFile(m_folder + QStringLiteral("/thema.txt"), MaxInfoBytes, &info, &ignored,
                          toolkit::SizeRule::ReadPrefix);
    toolkit::readDataFile(pairsFile(), spel::PairsFile::BytesRead, &pairs, &ignored, toolkit::SizeRule::ReadPrefix);
    // The zero byte keeps the two files apart: without it "ab" with "c" would compare equal to "a"
    // with "bc".
    return info + '\0' + pairs;
}

bool ThemeDocument::changedOnDisk() const
{
    // A new theme has no earlier disk state to compare with, so it never counts as changed.
    return !m_new && !m_folder.isEmpty() && diskState() != m_diskState;
}

QString ThemeDocument::field(int line, int field) const
{
    return m_lines.value(line - 1).value(field);
}

QString ThemeDocument::cleaned(const QString &value, bool isName)
{
    QString text = spel::visibleText(value);
    // pairsBytes() joins fields with '|', so one inside a value would push every later field of
    // that line one place on.
    text.remove(QLatin1Char('|'));
    if (isName)
        text = text.trimmed().left(TypedNameLength);
    return text;
}

QString &ThemeDocument::slot(int line, int field)
{
    if (line == 0)
        return field == NameField ? m_name : m_picture;
    return m_lines[line - 1][field];
}

void ThemeDocument::edit(const QString &text, QList<Change> changes)
{
    // Values that stay the same are dropped, so an edit that changes nothing leaves no undo step
    // and doesn't mark the theme as modified.
    changes.removeIf([](const Change &c) { return c.before == c.after; });
    if (m_readOnly || changes.isEmpty())
        return;
    // Before the push, so the closing trim still merges into the typing step instead of landing on
    // top of this one.
    finishTyping();
    m_undo.push(new EditCommand(this, text, changes));
}

void ThemeDocument::apply(const QList<Change> &changes, bool undo)
{
    for (const Change &change : changes)
        slot(change.line, change.field) = undo ? change.before : change.after;
    // A step taken back ends the typing: the next key starts a step of its own.
    if (undo)
        m_typing = false;
    emit changed();
}

void ThemeDocument::setName(const QString &name)
{
    edit(QStringLiteral("naam van het thema"), {{0, NameField, m_name, cleaned(name, true)}});
}

void ThemeDocument::setThemePicture(const QString &literal)
{
    edit(QStringLiteral("beeldje van het thema"), {{0, PictureField, m_picture, cleaned(literal, false)}});
}

void ThemeDocument::setField(int line, int field, const QString &value)
{
    if (line < 1 || line > Lines || field < 0 || field >= Fields)
        return;
    // Fields 4 to 7 are names and get trimmed and shortened; 0 to 3 are picture literals and keep
    // their length.
    const bool isName = field >= NameOffset;
    edit(isName ? QStringLiteral("naam") : QStringLiteral("beeldje"),
         {{line, field, this->field(line, field), cleaned(value, isName)}});
}

void ThemeDocument::typeName(int line, int field, const QString &value)
{
    const bool themeName = line == 0 && field == NameField;
    if (!themeName && (line < 1 || line > Lines || field < NameOffset || field >= Fields))
        return;
    if (m_readOnly)
        return;
    const QString before = slot(line, field);
    // Trimmed when she is done: "ijs " is on its way to "ijs beer".
    const QString after = cleaned(value, false).left(TypedNameLength);
    if (before == after)
        return;
    // Leaving a field closes its step first. That touches only the other field, so the before
    // value read above still holds.
    if (m_typing && (line != m_typedLine || field != m_typedField))
        finishTyping();
    m_typedLine = line;
    m_typedField = field;
    auto *command = new EditCommand(this, QStringLiteral("naam"), {{line, field, before, after}});
    command->m_typing = true;
    // Pushed first: it merges with the keys typed before it into this field.
    m_undo.push(command);
    // Still false while the first key is pushed, so mergeWith() refuses and that key opens a new
    // step, even if the step before it was typed in the same field.
    m_typing = true;
}

void ThemeDocument::finishTyping()
{
    if (!m_typing)
        return;
    const QString typed = slot(m_typedLine, m_typedField);
    // The trim goes through typeName() while m_typing is still true, so it merges: "ijs " becomes
    // "ijs" and one undo takes back the whole word. typeName() sets m_typing again, hence the
    // reset comes after it.
    if (typed != typed.trimmed())
        typeName(m_typedLine, m_typedField, typed.trimmed());
    m_typing = false;
    emit changed();
}

void ThemeDocument::setPictureAndName(int line, int pictureField, const QString &literal, const QString &name)
{
    if (line < 1 || line > Lines || pictureField < 0 || pictureField >= NameOffset)
        return;
    // Picture field 2 has its name in field 6. Both go into one edit(), so one undo takes back the
    // pair.
    const int nameField = pictureField + NameOffset;
    edit(QStringLiteral("beeldje en naam"), {{line, pictureField, field(line, pictureField), cleaned(literal, false)},
                                             {line, nameField, field(line, nameField), cleaned(name, true)}});
}

void ThemeDocument::takeAll(const QString &name, const QString &picture, const QList<QStringList> &lines)
{
    QList<Change> changes{{0, NameField, m_name, cleaned(name, true)},
                          {0, PictureField, m_picture, cleaned(picture, false)}};
    // Builds a change for all 120 card fields and leaves it to edit() to drop the equal ones.
    // Lines or fields missing from the copy come in as empty.
    for (int line = 1; line <= Lines; ++line) {
        for (int f = 0; f < Fields; ++f)
            changes.append({line, f, field(line, f), cleaned(lines.value(line - 1).value(f), f >= NameOffset)});
    }
    edit(QStringLiteral("teruggehaalde wijzigingen"), changes);
}

void ThemeDocument::relocate(const QString &folder, const QString &name)
{
    // The old steps could bring back the old theme's name, so they go. The lines, the picture and
    // pending recordings stay.
    m_undo.clear();
    m_folder = folder;
    m_name = cleaned(name, true);
    m_readOnly = false;
    m_new = true;
    emit changed();
}

void ThemeDocument::takeSavedName(const QString &name)
{
    m_name = cleaned(name, true);
    emit changed();
}

// All fifteen lines are written, empty ones too, as seven separators, so each card keeps its line
// number when read back.
QByteArray ThemeDocument::pairsBytes() const
{
    const QByteArray end = m_crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray bytes;
    for (const QStringList &fields : m_lines)
        bytes += fields.join(QLatin1Char('|')).toUtf8() + end;
    return bytes;
}

QByteArray ThemeDocument::themeInfoBytes() const
{
    const QByteArray end = m_crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    // The game wants a picture; the first card stands in until one is chosen.
    QString picture = m_picture;
    if (picture.isEmpty())
        picture = field(1, 0);
    return QStringLiteral("naam|%1").arg(m_name).toUtf8() + end + QStringLiteral("beeld|%1").arg(picture).toUtf8()
           + end;
}

bool ThemeDocument::save(QString *error)
{
    if (m_readOnly || m_folder.isEmpty()) {
        *error = QStringLiteral("Dit thema hoort bij het spel. Maak een kopie om het te veranderen.");
        return false;
    }
    // Both files in one step, so the game never lists a new name beside the
    // old pairs; where that can't be, the pairs file last, as the game lists a
    // folder once it has one.
    QList<toolkit::FolderFile> files;
    QStringList wiped;
    // Splits the pending recordings: those with bytes are written along with the theme, empty ones
    // are noted for removal if their file exists.
    for (auto it = m_recordings.cbegin(); it != m_recordings.cend(); ++it) {
        if (!it.value().isEmpty())
            files.append({it.key(), it.value()});
        else if (QFileInfo::exists(m_folder + QLatin1Char('/') + it.key()))
            wiped << it.key();
    }
    files.append({QStringLiteral("thema.txt"), themeInfoBytes()});
    files.append({QStringLiteral("Data/plonkies.txt"), pairsBytes()});
    // On failure nothing in memory has changed yet, so the pending recordings and the modified
    // state are still there for another try.
    if (!toolkit::writeFilesTogether(m_folder, files, error))
        return false;
    // A wiped recording goes once the rest is saved: at worst the game still
    // says that name in her voice, never a wrong word.
    for (const QString &file : std::as_const(wiped))
        QFile::remove(m_folder + QLatin1Char('/') + file);
    m_recordings.clear();
    // Taken after the writes, or this save would later look like someone else's change.
    m_diskState = diskState();
    m_new = false;
    // Marks this point as saved but keeps the steps, so she can still undo past a save.
    m_undo.setClean();
    emit changed();
    return true;
}

QString ThemeDocument::writeCopy(const QString &folder, QString *error) const
{
    const QString pairs = toolkit::Directories::join(folder, PairsLiteral);
    if (!toolkit::writeFileAtomically(pairs, pairsBytes(), error))
        return {};
    // Linked, not copied: a picture chosen after this shows at the next try,
    // and a new theme's folder may since have taken its name.
    for (const QString &part : {QStringLiteral("/Beeld"), QStringLiteral("/Data/Uitspraak.txt")}) {
        // QFile::link() doesn't replace an existing file, so a link left by an earlier try has to
        // go first.
        QFile::remove(folder + part);
        if (!QFile::link(m_folder + part, folder + part)) {
            *error = QStringLiteral("%1 kan niet worden gemaakt.").arg(folder + part);
            return {};
        }
    }
    // The recordings as they stand, saved or not, copied: the board reads
    // only files inside the theme it plays.
    QDir(folder + QStringLiteral("/Stem")).removeRecursively();
    QStringList names;
    for (const QStringList &line : m_lines) {
        for (int f = NameOffset; f < Fields; ++f)
            names << line.value(f);
    }
    for (const QString &name : std::as_const(names)) {
        const QByteArray wave = recording(name);
        const QString file = toolkit::voicerecording::fileFor(name);
        if (!wave.isEmpty() && !toolkit::writeFileAtomically(folder + QLatin1Char('/') + file, wave, error))
            return {};
    }
    return pairs;
}

QByteArray ThemeDocument::recording(const QString &name) const
{
    const QString file = toolkit::voicerecording::fileFor(name);
    if (file.isEmpty() || m_folder.isEmpty())
        return {};
    // A pending entry wins even when it is empty: the recording was wiped, and the file still on
    // disk must not bring it back.
    const auto pending = m_recordings.constFind(file);
    if (pending != m_recordings.cend())
        return pending.value();
    QByteArray bytes;
    QString reason;
    QVector<qint16> samples;
    // As the game reads it: what it would not play counts as none.
    if (!toolkit::readDataFile(m_folder + QLatin1Char('/') + file, toolkit::voicerecording::MaxFileBytes, &bytes,
                               &reason)
        || !toolkit::voicerecording::readWave(bytes, &samples).isEmpty())
        return {};
    return bytes;
}

bool ThemeDocument::hasRecording(const QString &name) const
{
    const QString file = toolkit::voicerecording::fileFor(name);
    if (file.isEmpty() || m_folder.isEmpty())
        return false;
    const auto pending = m_recordings.constFind(file);
    if (pending != m_recordings.cend())
        return !pending.value().isEmpty();
    // Only looks whether the file is there, so this can be true where recording() returns nothing
    // because the wave can't be read.
    return toolkit::isOrdinaryFile(m_folder + QLatin1Char('/') + file);
}

void ThemeDocument::setRecording(const QString &name, const QByteArray &wave)
{
    const QString file = toolkit::voicerecording::fileFor(name);
    if (file.isEmpty() || m_readOnly)
        return;
    const QByteArray before = recording(name);
    if (before == wave)
        return;
    // The step's text follows from both ends: no new bytes is a wipe, no old bytes a first
    // recording, and both a new take.
    const QString text = wave.isEmpty()     ? QStringLiteral("opname van \"%1\" gewist").arg(name)
                         : before.isEmpty() ? QStringLiteral("\"%1\" ingesproken").arg(name)
                                            : QStringLiteral("\"%1\" opnieuw ingesproken").arg(name);
    m_undo.push(new RecordingCommand(this, text, file, before, wave));
}

} // namespace maker
