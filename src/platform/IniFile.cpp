/*
 * Parses a settings file into a preamble and sections of entries, each entry keeping the raw line
 * it came from, so toBytes writes every untouched line back as read. Reads go through find, and
 * writes go through sectionFor, which creates a section when it is missing. Lines are decoded from
 * 1251 by Cp1251 and are split and joined by TextFile.
 */
#include "IniFile.h"

#include "Cp1251.h"
#include "IoError.h"
#include "TextFile.h"

#include <QFileInfo>

IniFile::IniFile(const QString& path) : path_(path) {
    // A path that is not a file, or one that fails to read, leaves the object empty with loaded_
    // false; save then writes a new file.
    if (!QFileInfo(path).isFile())
        return;
    QByteArray bytes;
    try {
        bytes = TextFile::readBytes(path);
    } catch (const IoError&) {
        return;
    }
    loaded_ = true;
    Section* current = nullptr;
    for (const QByteArray& rawLine : TextFile::splitLines(bytes)) {
        const QString line = Cp1251::decode(rawLine);
        const QString trimmed = line.trimmed();
        // Both the line and the name inside are trimmed: " [ Main ] " names the section "Main".
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            sections_.append(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            current = &sections_.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        Entry e;
        e.raw = line;
        // A key needs a non-blank character before the first '='; "=x" or "  =x" stays a plain
        // line with an empty key. The value keeps its blanks until it is read.
        if (eq > 0 && !line.left(eq).trimmed().isEmpty()) {
            e.key = line.left(eq).trimmed();
            e.value = line.mid(eq + 1);
        }
        // Lines before the first section, blank ones and comments included, go to the preamble.
        if (current)
            current->entries.append(e);
        else
            preamble_.append(line);
    }
}

// Sections of the same name are searched in file order and the first matching key wins; entries
// with an empty key never match.
const IniFile::Entry* IniFile::find(const QString& section, const QString& key) const {
    for (const Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries)
            if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                return &e;
    }
    return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return find(section, key) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    // Blanks around a value are not part of it, as with the Windows reader.
    const Entry* e = find(section, key);
    return e ? e->value.trimmed() : def;
}

int IniFile::readInt(const QString& section, const QString& key, int def) const {
    const Entry* e = find(section, key);
    if (!e)
        return def;
    bool ok = false;
    // Base 10 only: " 42 " gives 42, while "0x10" or "12abc" give the default.
    const int v = e->value.trimmed().toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    // Any integer but 0 is true; "yes" is no integer, so it gives def.
    return readInt(section, key, def ? 1 : 0) != 0;
}

// Returns the first section of that name, so writes go to the same section that find searches
// first.
IniFile::Section& IniFile::sectionFor(const QString& section) {
    for (Section& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return s;
    // A new section is set off from what stands before it by an empty line, as the Windows
    // profile writer does.
    if (!sections_.isEmpty()) {
        QList<Entry>& last = sections_.last().entries;
        // An empty line is added only when the last entry is not one already.
        if (last.isEmpty() || !last.last().key.isEmpty() || !last.last().raw.trimmed().isEmpty())
            last.append(Entry{});
    } else if (!preamble_.isEmpty() && !preamble_.last().trimmed().isEmpty())
        preamble_.append(QString());
    sections_.append(Section{section, {}});
    return sections_.last();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Section& s = sectionFor(section);
    for (Entry& e : s.entries)
        if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            // Clearing raw makes toBytes write "key=value": " Size = 3" becomes "Size=10".
            e.raw.clear();
            return;
        }
    // New keys go after the section's last key, before any trailing blank lines.
    qsizetype at = s.entries.size();
    // With entries [a=1, b=2, "", ""], at stops at 2 and the new key lands between b=2 and the
    // blank lines.
    while (at > 0 && s.entries[at - 1].key.isEmpty() && s.entries[at - 1].raw.trimmed().isEmpty())
        --at;
    s.entries.insert(at, Entry{key, value, {}});
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section) {
    // Every section of that name goes, with all its entries.
    sections_.removeIf(
        [&](const Section& s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
}

QByteArray IniFile::toBytes() const {
    QStringList lines = preamble_;
    for (const Section& s : sections_) {
        lines.append(u'[' + s.name + u']');
        for (const Entry& e : s.entries)
            lines.append(e.key.isEmpty() || !e.raw.isEmpty() ? e.raw : e.key + u'=' + e.value);
    }
    return TextFile::joinLines(lines);
}

void IniFile::save() const {
    TextFile::writeBytes(path_, toBytes());
}
