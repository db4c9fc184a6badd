#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Finds a byte string in raw 1251 text, exactly or ignoring letter case by the code page's
// lower-case table, without lower-casing the text first. The scan looks at the first and the
// last byte of the string sixteen places at a time and checks the bytes between only where
// both fit, so it runs near memory speed on book text.
class ByteFinder {
public:
    ByteFinder(QByteArrayView needle, bool matchCase);

    qsizetype size() const { return needle_.size(); }
    // Start of the first occurrence that begins at or after from and ends by n, or -1.
    // An empty string is never found.
    qsizetype find(const char* hay, qsizetype n, qsizetype from) const;
    qsizetype find(QByteArrayView hay, qsizetype from) const {
        return find(hay.data(), hay.size(), from);
    }

private:
    bool matchesAt(const unsigned char* p) const;

    QByteArray needle_; // lower-cased when the case is ignored
    bool matchCase_;
    unsigned char first_[2] = {0, 0}; // the byte values the first byte may take
    unsigned char last_[2] = {0, 0};  // and the last
};

// Position of the first CR or LF at or after from, or -1.
qsizetype findLineBreak(const char* hay, qsizetype n, qsizetype from);
