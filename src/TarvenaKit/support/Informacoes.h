#pragma once

#include <QString>

namespace TarvenaKit {

// Facts about the program and the computer that a support message carries.
struct Informacoes {
    QString nome;
    QString versao;
    QString compilacao;
    QString sistema; // distribution and kernel
    QString modelo;
    QString processador;
    QString idioma;

    static Informacoes doApp();
    // Readers of the system's own files; each gives "?" when the fact is not there.
    static QString sistemaDe(const QString& osRelease, const QString& kernel);
    static QString processadorDe(const QString& cpuinfo);
};

} // namespace TarvenaKit
