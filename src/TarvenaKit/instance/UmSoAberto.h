#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Platform {
class InstanceChannel;
}

namespace TarvenaKit::UmSoAberto {

// What a new start does once it has looked for a running copy.
struct Resultado {
    enum class Tipo {
        servir,        // the bus name is ours: launch goes on
        servirSemNome, // a test run beside another copy: launch goes on without the name
        sair,          // handed over (or could not): exit with `status`
    };
    Tipo tipo = Tipo::servir;
    int status = 0;
    QString mensagem; // for standard error when exiting with a failure
};

struct Tempos {
    int resposta = 5000;       // the running copy's answers
    int donoSumido = 2000;     // the name retried when its owner went away mid-call
    int decisao = 10 * 60'000; // a user deciding about unsaved work in the older copy
    int fechamento = 60'000;   // the older copy closing its files after agreeing to quit
};

// True when a variable's name holds "AUTOTESTE" or "PROVA": such runs never hand over and never
// quit another copy.
bool variavelDeTeste(const QStringList& nomes);

// One running copy per user. Same version: hand the images over and exit. Different versions:
// the newest serves; an older running copy gets the polite quit and is never forced, so nothing
// it is asking about or writing is lost; when its user cancels, the images go to it instead.
Resultado fecharCopiasAntigas(Platform::InstanceChannel& canal, const QString& minhaVersao, const QStringList& imagens,
                              bool teste, const Tempos& tempos = {});

} // namespace TarvenaKit::UmSoAberto
