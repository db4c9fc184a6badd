#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Builds the body of a book page from the OSIS markup of commentary entries: one "<p>" line a
// paragraph, bold and italic kept, headings as paragraphs of the theme's heading classes, and
// "<!--egw-->" page markers at the natural breaks. The lines are grouped in blocks, each block
// starting at a page marker, so a large book can be cut into parts at a marker.
class OsisPage {
public:
    // Every title of the markup starts a new page (used where titles are the main divisions).
    void setBreakBeforeTitles(bool on) { breakBeforeTitles_ = on; }

    // Ends the paragraph, writes a page marker and starts a new block.
    void breakPage();
    // A heading paragraph of the given class; the text is plain and gets escaped.
    void heading(const QString& cssClass, const QString& text);
    // Appends the markup of one entry.
    void addOsis(const QString& osis);
    // Ends the open paragraph and returns the blocks (empty blocks are dropped).
    QList<QStringList> finish();

private:
    void flush();
    void text(QStringView raw);
    void tag(QStringView tagText);
    void openInline(const QString& name);
    void closeInline();

    QList<QStringList> blocks_{QStringList()};
    QString cur_;             // the paragraph being built
    bool curStarted_ = false; // the open inline tags are written into cur_
    bool curHasText_ = false;
    QStringList inline_; // open inline tags ("b", "i" or "" for markup we drop)
    bool inTitle_ = false;
    QString titleType_;
    QString titleText_;
    bool firstCell_ = true;
    bool breakBeforeTitles_ = false;
};
