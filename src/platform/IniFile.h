#pragma once

#include <QList>
#include <QString>

// The settings file format of the Windows program: "[Section]" lines followed by key=value
// lines, 1251 text with CR LF. Sections and keys are found case-insensitively; writing keeps
// the file's order and appends new sections and keys at the end; a line that was not written
// is saved as it was read (a key line with blanks around its key keeps them). Booleans are written
// "1"/"0" and read as true for any integer but 0; integers are signed decimal.
class IniFile {
public:
    // Loads the file when it exists and can be read; a missing or unreadable file is empty.
    // Lines that are neither a section nor key=value are kept as they are but never match.
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool loaded() const { return loaded_; }

    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not a whole decimal number (after trimming blanks) gives the default.
    int readInt(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);

    // The file's bytes as they would be saved.
    QByteArray toBytes() const;
    // Writes the file through QSaveFile; throws IoError on failure.
    void save() const;

private:
    struct Entry {
        QString key; // empty for a line that is not key=value
        QString value;
        QString raw; // the line as read; empty for a key written since, saved as key=value
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };
    const Entry* find(const QString& section, const QString& key) const;
    Section& sectionFor(const QString& section);

    QString path_;
    bool loaded_ = false;
    QList<QString> preamble_; // lines before the first section
    QList<Section> sections_;
};
