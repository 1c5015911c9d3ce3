#pragma once

#include "support/Informacoes.h"

#include <QString>

namespace TarvenaKit {

// The support texts in Portuguese or English, built directly in that language.
struct TextosDoSuporte {
    bool portugues = true;

    // Portuguese when the interface language in force is Portuguese.
    static TextosDoSuporte atual();

    QString tituloDoAviso(const QString& app) const;
    QString assunto(const Informacoes& info, bool erro) const;
    QString corpo(const Informacoes& info, bool erro) const;
    QString tituloSemApp(const QString& endereco) const;
    QString textoParaCopiar(const QString& endereco, const QString& assunto, const QString& corpo) const;

    QString explicacaoDaQueda() const;
    QString enviarRelatorio() const;
    QString agoraNao() const;
    QString notaDoAnexo() const;
    QString explicacaoDoWebmail() const;
    QString anexoDoWebmail() const;
    QString abrirNoWebmail() const;
    QString copiarTexto() const;
    QString cancelar() const;
};

} // namespace TarvenaKit
