// Natural name order, as file managers sort: case-insensitive, runs of digits
// compared by their numeric value ("Ep 2" before "Ep 10").
//
// The collator is built on an explicit English locale because a collator on
// the C locale silently ignores numeric mode, and many machines (containers,
// CI) have nothing but C locales installed. Qt's ICU back end carries its own
// collation data, so the order is the same everywhere.
//
// Thread: any; each thread gets its own collator.
#pragma once

#include <QString>

// <0 when a sorts before b, 0 when equal, >0 after. Names the collator finds
// equal ("a1" and "a01", "Show" and "show") are ordered by their code units so
// that a sort never depends on the order a directory listing came in.
int localizedStandardCompare(const QString& a, const QString& b);

// The collator's answer alone, without the tie-break: "precedes in natural order"
// as the insertion of new episodes asks it.
int naturalCollatorCompare(const QString& a, const QString& b);

inline bool naturalLess(const QString& a, const QString& b) {
    return localizedStandardCompare(a, b) < 0;
}
