#pragma once

#include <QStringList>

namespace QuilmoCore::OCRLanguages {

// At most two identifiers: the best Portuguese one, then the best English one. An exact
// "pt-BR" / "en-US" wins; otherwise the first supported entry with the language prefix.
QStringList choose(const QStringList& supported);

} // namespace QuilmoCore::OCRLanguages
