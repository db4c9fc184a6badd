#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Finds a byte string in raw 1251 text, exactly or ignoring letter case by the code page's
// lower-case table, without lower-casing the text first. The scan keys on three bytes of the
// string (the two rarest and an end, in either case), tests 16, 32 or 64 places at a time with
// vector compares, and checks the whole string only where all keys fit, so it runs near memory
// speed on book text.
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
    QByteArray needle_; // lower-cased when the case is ignored
    bool matchCase_;
    // Three places in the string and the two byte values each may take (equal when the case
    // counts or the byte has no other case).
    struct {
        qsizetype off = 0;
        unsigned char v0 = 0, v1 = 0;
    } keys_[3];
};

// Position of the first CR or LF at or after from, or -1.
qsizetype findLineBreak(const char* hay, qsizetype n, qsizetype from);

// One walk over the bytes: returns whether every CR is followed by LF and every LF follows a CR
// (a last CR counts as alone), and appends to commentStarts (when given) the offset of every
// "<!", in order.
bool scanLineBreaks(const char* p, qsizetype n, QList<qsizetype>* commentStarts = nullptr);

// The widest vectors the scans may use where the processor has them: 512 (the default), 256 or
// 128 bits, so tests can check every width the machine offers.
void ByteScanLimitWidth(int bits);
