/*
 * Keeps the path and the system message; what() joins them with ": ", and text() puts them on two
 * lines.
 */
#include "IoError.h"

IoError::IoError(const QString& path, const QString& systemMessage)
    : std::runtime_error(QString(path + QStringLiteral(": ") + systemMessage).toStdString()),
      path_(path), message_(systemMessage) {}

QString IoError::text() const {
    return path_ + QStringLiteral("\r\n") + message_;
}
