#include "instance/UmSoAberto.h"

#include "bus/InstanceBus.h"
#include "common/Version.h"
#include "log/Log.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace TarvenaKit::UmSoAberto {
namespace {

using Tipo = Resultado::Tipo;

Resultado sair(int status, QString mensagem = {})
{
    return {Tipo::sair, status, std::move(mensagem)};
}

// The owner may be on its way out: try the name again for a short while.
bool tomarDeNovo(Platform::InstanceChannel& canal, int ms)
{
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        if (canal.claimName())
            return true;
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return canal.claimName();
}

int comparar(const QString& a, const QString& b)
{
    const auto va = QuilmoCore::Version::parse(a);
    const auto vb = QuilmoCore::Version::parse(b);
    if (!va || !vb)
        return a == b ? 0 : -1; // an unreadable version never wins
    return QuilmoCore::Version::compare(*va, *vb);
}

Resultado entregar(Platform::InstanceChannel& canal, const QStringList& imagens, const Tempos& t)
{
    if (canal.handOver(imagens, t.resposta))
        return sair(0);
    if (tomarDeNovo(canal, t.donoSumido))
        return {Tipo::servir, 0, {}};
    return sair(1, QStringLiteral("the running Lumzo did not answer within %1 seconds").arg(t.resposta / 1000));
}

} // namespace

bool variavelDeTeste(const QStringList& nomes)
{
    return std::any_of(nomes.begin(), nomes.end(), [](const QString& n) {
        return n.contains(QLatin1String("AUTOTESTE")) || n.contains(QLatin1String("PROVA"));
    });
}

Resultado fecharCopiasAntigas(Platform::InstanceChannel& canal, const QString& minhaVersao, const QStringList& imagens,
                              bool teste, const Tempos& t)
{
    if (canal.claimName())
        return {Tipo::servir, 0, {}};
    if (teste)
        return {Tipo::servirSemNome, 0, {}};
    const auto versao = canal.peerVersion(t.resposta);
    if (!versao) {
        if (tomarDeNovo(canal, t.donoSumido))
            return {Tipo::servir, 0, {}};
        return sair(1, QStringLiteral("the running Lumzo did not answer within %1 seconds").arg(t.resposta / 1000));
    }
    if (comparar(minhaVersao, *versao) <= 0)
        return entregar(canal, imagens, t);

    qCInfo(Platform::Log::tarvenakit, "fechando a cópia da versão %s", qUtf8Printable(*versao));
    switch (canal.askToQuit(t.decisao)) {
    case Platform::InstanceChannel::QuitAnswer::cancelled:
        return entregar(canal, imagens, t);
    case Platform::InstanceChannel::QuitAnswer::noAnswer:
        return sair(1, QStringLiteral("the running Lumzo (version %1) did not answer").arg(*versao));
    case Platform::InstanceChannel::QuitAnswer::quitting:
        break;
    }
    if (canal.waitForNameFree(t.fechamento) && tomarDeNovo(canal, t.donoSumido))
        return {Tipo::servir, 0, {}};
    return sair(1, QStringLiteral("the running Lumzo (version %1) is still closing").arg(*versao));
}

} // namespace TarvenaKit::UmSoAberto
