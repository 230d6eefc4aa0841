/*
 * Writes caught exceptions as warnings, both overloads ending in the same line format.
 */
#include "platform/exception_log.h"

#include <QDebug>

void logException(const QString& operation, const QString& what) {
    // Both places are filled in one pass, so a "%2" inside operation stays literal.
    qWarning().noquote() << QStringLiteral("Exception at '%1': %2").arg(operation, what);
}

void logException(const QString& operation, const std::exception& error) {
    logException(operation, QString::fromLocal8Bit(error.what()));
}
