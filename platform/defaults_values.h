// How the typed getters of Defaults read a stored value. Numbers and booleans
// are interchangeable: a boolean reads as 1 or 0, a number as true when it is not
// zero; texts holding a number read as that number, and numbers read as text.
// Anything else reads as the getter's empty value.
//
// Thread: pure functions, callable from any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

qint64 integerFromValue(const QVariant& value);   // fractions truncate toward zero
float floatFromValue(const QVariant& value);      // saturates at the float range; NaN and "nan" read as 0
bool boolFromValue(const QVariant& value);        // texts: "YES", "true" or a non-zero number
QString stringFromValue(const QVariant& value);   // floats in their shortest exact form
QByteArray dataFromValue(const QVariant& value);
QVariantMap dictionaryFromValue(const QVariant& value);

// True when the value, or any number inside its lists and maps, is NaN or
// infinite: such a value came from a hand edit or damage, never from the player.
bool holdsNonFiniteNumber(const QVariant& value);

// The text of a float that reads back as the same float ("0.03", not 0.0299999993).
QString shortestFloatText(float value);
