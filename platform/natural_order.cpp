/*
 * Compares names with a per-thread collator and settles its ties by code units, reducing both
 * answers to -1, 0 or 1.
 */
#include "platform/natural_order.h"

#include <QCollator>
#include <QLocale>

namespace {

QCollator makeCollator() {
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    return collator;
}

const QCollator& threadCollator() {
    thread_local const QCollator collator = makeCollator();
    return collator;
}

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int naturalCollatorCompare(const QString& a, const QString& b) {
    return sign(threadCollator().compare(a, b));
}

int localizedStandardCompare(const QString& a, const QString& b) {
    const int collated = naturalCollatorCompare(a, b);
    if (collated != 0) return collated;
    // "Show" and "show" tie above; 'S' (83) is below 's' (115), so this gives -1. Only identical
    // strings give 0.
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}
