#pragma once
// The NF-e TXT layout: the record templates of versions 1.10, 2.00 and 3.10. The XML writer's
// TXT twin fills them while it writes (labels pick the lines of each group), and the TXT reader
// finds every field of a record by its name in them.
#include <QString>

// The template lines of one version ("1.10", "2.00" or "3.10"), upper-cased, each ended by a
// line break: "<LABEL>  RECORD|FIELD¨|FIELD¨...". Empty text for any other version.
QString LayoutTXTPorVersao(const QString& Versao);
