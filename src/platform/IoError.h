#pragma once

#include <QString>
#include <stdexcept>

// A file that could not be read or written. Logic code throws it; the application's
// event dispatch catches it and shows one general error report.
class IoError : public std::runtime_error {
public:
    IoError(const QString& path, const QString& systemMessage);

    const QString& path() const { return path_; }
    const QString& systemMessage() const { return message_; }
    // "path: message", the text the error report shows.
    QString text() const;

private:
    QString path_;
    QString message_;
};
