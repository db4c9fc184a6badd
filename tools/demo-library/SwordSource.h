#pragma once

#include <QList>
#include <QString>
#include <memory>

// The commentary modules installed for SWORD, read entry by entry.
class SwordSource {
public:
    struct Entry {
        int chapter = 0;
        int verse = 0;
        QString osis; // the entry's raw OSIS markup
    };
    struct Book {
        QString osisName; // "Gen", "Ps", ...
        QList<Entry> entries;
    };

    // Opens the SWORD installation under prefix (the folder holding mods.d).
    explicit SwordSource(const QString& prefix);
    ~SwordSource();

    bool hasModule(const QString& name) const;
    QString description(const QString& name) const;
    // Every book of the module that has commentary, in canonical order, with its distinct
    // entries in verse order (verses linked to one entry give that entry once).
    QList<Book> books(const QString& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
