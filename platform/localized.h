// Localized texts behind keys ("ERROPEN", "ITEMS", ...). The tables live in
// resources/strings/<language>.tsv (key, tab, text; "\n" for a line break).
// English is the only table today; a missing key reads as the empty string.
#pragma once

#include <QString>

QString localized(const QString& key);
