#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// The editor's text as the text widget holds it: lines joined with "\n". On disk the same lines
// are 1251 bytes, each ended with CR LF. The find position counts a line break as two
// characters (CR LF), as the files do; the widget counts one: the conversions are here.
namespace EditorText {

// 1251 bytes to text: CR LF, CR and LF each end a line; a final line break starts no new line.
QString fromBytes(QByteArrayView bytes);
// Text to 1251 bytes: every line ended with CR LF; an empty text is an empty file.
QByteArray toBytes(QStringView text);
// Reads / writes a file (the write is atomic); both throw IoError.
QString read(const QString& path);
void write(const QString& path, QStringView text);
// Writes a working copy that lives only while the program runs (the undo store's snapshots):
// the same bytes, without waiting for the disk. A failed write leaves no file. Throws IoError.
void writeWorkingCopy(const QString& path, QStringView text);

// An offset of the text to the offset of the same character in the CR LF text, and back. An
// offset that points at the LF of a CR LF maps to the start of the next line.
qsizetype toCrlf(QStringView text, qsizetype pos);
qsizetype fromCrlf(QStringView text, qsizetype crlfPos);

// Lower case as the program's searches take it (Cyrillic and Latin; the length is kept).
QString toLower(QStringView text);

// Finds a text regardless of case (both sides lower-cased as toLower does), without making a
// lower-cased copy of the text searched.
class CaseFreeFinder {
public:
    explicit CaseFreeFinder(QStringView needle);
    // The first match at or after from, -1 when none (also for an empty needle).
    qsizetype indexIn(QStringView text, qsizetype from) const;

private:
    QString needle_;
    std::array<quint32, 256> shift_;
};

} // namespace EditorText

// Replaces in s every occurrence of find (case-insensitive: both sides lower-cased, Cyrillic
// included) by repl, searching on after each inserted replacement, so it never looks into
// what it inserted. An empty find text or one with a line break replaces nothing.
QString ReplaceAllInString(QStringView s, QStringView find, QStringView repl,
                           qsizetype* count = nullptr);

// The editor's document: its text, the file it belongs to, the modified flag and the position
// from which the next Find searches.
class EditorDocument {
public:
    const QString& text() const { return text_; }
    void setText(QString text) { text_ = std::move(text); }
    const QString& file() const { return file_; }
    void setFile(const QString& file) { file_ = file; }
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    // The caption of the label above the text.
    QString caption() const;

    // Loads the file: text and file set, modified cleared. Throws IoError and then changes
    // nothing.
    void load(const QString& path);
    // Writes the text to the file: the file is set and the modified flag cleared. Throws
    // IoError and then changes nothing.
    void saveTo(const QString& path);

    // The next Find starts here (CR LF offsets, 0-based).
    qsizetype searchPos() const { return searchPos_; }
    void setSearchPos(qsizetype crlfPos) { searchPos_ = crlfPos; }
    // Finds the text case-insensitively from searchPos(); on success returns the text offset
    // of the match and moves searchPos() one character past its end, else returns -1.
    qsizetype find(QStringView needle);
    // Replace all: every line's occurrences replaced, the modified flag set. Returns the count.
    qsizetype replaceAll(QStringView find, QStringView repl);

private:
    QString text_;
    QString file_;
    bool modified_ = false;
    qsizetype searchPos_ = 0;
};

// The find and replace histories (newest first, at most 20): a find text that does not occur in
// the history, also not as part of an entry, goes to the top, and then the replacement text
// goes to the top of its own list. An empty find text is not remembered. True when added.
constexpr int FindHistoryLimit = 20;
bool RememberFindTexts(QStringList& finds, QStringList& replaces, const QString& find,
                       const QString& repl);

// The recent files (newest first, at most 10): a file not yet listed (exact comparison) goes to
// the top. True when added.
constexpr int RecentFilesLimit = 10;
bool RememberEditorFile(QStringList& recent, const QString& file);
