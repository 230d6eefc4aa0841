// The one kind of line the player logs in normal operation: an operation that
// guards its body caught something unexpected and stopped there.
#pragma once

#include <QString>
#include <exception>

// Writes "Exception at '<operation>': <what>" to the log (stderr / journald).
void logException(const QString& operation, const QString& what);
void logException(const QString& operation, const std::exception& error);

// Runs body; on any exception logs it under operation and returns false.
template <typename Body>
bool guardBody(const QString& operation, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        logException(operation, error);
    } catch (...) {
        logException(operation, QStringLiteral("unknown exception"));
    }
    return false;
}
