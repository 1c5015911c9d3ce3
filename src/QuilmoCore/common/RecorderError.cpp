/*
 * Chooses the user's sentence for a recording error; only an outright failure includes its reason,
 * while a partial recording's reason is left out.
 */
#include "common/RecorderError.h"

#include "common/Texts.h"

namespace QuilmoCore {

QString RecorderError::message() const
{
    if (const auto* f = std::get_if<Failed>(&kind))
        return tx("Não deu para gravar: ") + f->reason + QLatin1Char('.');
    if (isPartial())
        return tx("A gravação parou no meio, mas o que foi gravado está na Mesa.");
    return tx("A gravação ficou vazia.");
}

} // namespace QuilmoCore
