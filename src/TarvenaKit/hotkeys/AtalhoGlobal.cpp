/*
 * Registers system-wide keyboard shortcuts and runs a callback when one is pressed. Constructing a
 * shortcut installs the shared handler if needed, enters the object in the table of live shortcuts
 * and registers its keys, with timed retries on failure. A press arrives with the shortcut's
 * number, is looked up in that table and is queued on the main loop instead of running inside the
 * handler. The number, table, handler flag and environment are shared by the whole process, while
 * a generation counter in each object tells current retries from outdated ones.
 */
#include "hotkeys/AtalhoGlobal.h"

#include "log/Log.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QTimer>
#include <map>
#include <utility>

namespace TarvenaKit {

using Platform::HotKeys::HotKeyId;
using Platform::HotKeys::kOk;

namespace {
// Main thread only, so none of this needs a lock.
struct Estado {
    std::uint32_t proximoNumero = 1;
    // Weak, so a shortcut can be destroyed while a queued press or a waiting retry still refers to
    // it.
    std::map<std::uint32_t, std::weak_ptr<AtalhoGlobal*>> vivos;
    bool tratador = false;
    AtalhoGlobal::Ambiente ambiente;
};

Estado& estado()
{
    static Estado e;
    return e;
}

AtalhoGlobal::Ambiente& ambiente()
{
    // Empty members get their defaults on each call, so an environment may replace the service,
    // the timer or both.
    AtalhoGlobal::Ambiente& a = estado().ambiente;
    if (!a.servico)
        a.servico = &Platform::HotKeys::systemHotKeys();
    if (!a.agendar)
        a.agendar = [](std::chrono::milliseconds depois, std::function<void()> tarefa) {
            QTimer::singleShot(depois, QCoreApplication::instance(), std::move(tarefa));
        };
    return a;
}
} // namespace

// The one handler every press of the process goes through.
struct Tratador {
    static bool tratar(HotKeyId id)
    {
        if (id.signature != AtalhoGlobal::kAssinatura)
            return false;
        const auto& vivos = estado().vivos;
        const auto it = vivos.find(id.id);
        if (it == vivos.end() || it->second.expired())
            return false;
        // Run after the handler has returned, in the next turn of the main loop; a shortcut
        // released in between does not fire.
        std::weak_ptr<AtalhoGlobal*> fraco = it->second;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [fraco] {
                // The locked cell keeps only the pointer alive, not the shortcut, so nothing here
                // may touch the object once the callback has run.
                if (const auto eu = fraco.lock()) {
                    // A copy: the callback may release the very shortcut that runs it.
                    const std::function<void()> acao = (*eu)->aoApertar_;
                    if (acao)
                        acao();
                }
            },
            Qt::QueuedConnection);
        return true;
    }

    // A key the desktop took at first and turned down later (a shortcut session refused): it is
    // no longer registered, and says so once, as a refused registration does.
    static void recusado(Platform::HotKeys::Handle handle, int status)
    {
        // The service reports only the handle, so its owner is searched for. The entry stays in
        // the table, and with the reference cleared registrarDeNovo can try again.
        for (const auto& [numero, fraco] : estado().vivos) {
            const auto eu = fraco.lock();
            if (!eu || (*eu)->referencia_ != handle)
                continue;
            AtalhoGlobal& atalho = **eu;
            atalho.referencia_.reset();
            qCCritical(Platform::Log::tarvenakit, "atalho %s: não registrou (%d)", qUtf8Printable(atalho.nome_),
                       status);
            return;
        }
    }

    static bool instalar()
    {
        Estado& e = estado();
        if (e.tratador)
            return true;
        Platform::HotKeys::HotKeyService& servico = *ambiente().servico;
        const int status = servico.installHandler(&Tratador::tratar);
        // Failure leaves the flag unset, so the next shortcut tries the installation again.
        if (status != kOk) {
            qCCritical(Platform::Log::tarvenakit, "atalhos: não instalou o tratador (%d)", status);
            return false;
        }
        servico.installFailureHandler(&Tratador::recusado);
        e.tratador = true;
        return true;
    }
};

void AtalhoGlobal::usarAmbiente(Ambiente novo)
{
    Estado& e = estado();
    e.ambiente = std::move(novo);
    // The handler was installed in the previous service; clearing the flag makes the next
    // registration install it in the new one.
    e.tratador = false;
}

QString AtalhoGlobal::nomeDe(QKeyCombination tecla)
{
    // The modifiers in the order the desktop's shortcut settings show them; Qt calls Super Meta.
    QString nome;
    // Control, Shift and Meta with A give "Ctrl+Shift+Super+A".
    const Qt::KeyboardModifiers modificadores = tecla.keyboardModifiers();
    for (const auto& [modificador, palavra] :
         {std::pair{Qt::ControlModifier, "Ctrl+"}, std::pair{Qt::AltModifier, "Alt+"},
          std::pair{Qt::ShiftModifier, "Shift+"}, std::pair{Qt::MetaModifier, "Super+"}})
        if (modificadores & modificador)
            nome += QLatin1String(palavra);
    return nome + QKeySequence(tecla.key()).toString(QKeySequence::PortableText);
}

AtalhoGlobal::AtalhoGlobal(QKeyCombination tecla, std::function<void()> aoApertar)
    : AtalhoGlobal(tecla, nomeDe(tecla), std::move(aoApertar))
{}

AtalhoGlobal::AtalhoGlobal(QKeyCombination tecla, Rotulo rotulo, std::function<void()> aoApertar)
    : AtalhoGlobal(tecla, nomeDe(tecla), std::move(aoApertar), std::move(rotulo))
{}

bool AtalhoGlobal::disponiveis()
{
    return ambiente().servico->available();
}

AtalhoGlobal::AtalhoGlobal(QKeyCombination tecla, QString nome, std::function<void()> aoApertar)
    : AtalhoGlobal(tecla, std::move(nome), std::move(aoApertar), Rotulo{})
{}

AtalhoGlobal::AtalhoGlobal(QKeyCombination tecla, QString nome, std::function<void()> aoApertar, Rotulo rotulo)
    : numero_(estado().proximoNumero++), tecla_(tecla), nome_(std::move(nome)), rotulo_(std::move(rotulo)),
      aoApertar_(std::move(aoApertar)), eu_(std::make_shared<AtalhoGlobal*>(this))
{
    // Without a label of its own, the desktop lists the shortcut by its keys.
    if (rotulo_.identificador.isEmpty())
        rotulo_.identificador = nome_.toLower().replace(QLatin1Char('+'), QLatin1Char('-'));
    if (rotulo_.descricao.isEmpty())
        rotulo_.descricao = nome_;
    // If the handler cannot be installed the object still exists, unregistered, and
    // registrarDeNovo may try later.
    if (!Tratador::instalar())
        return;
    // The entry must be there before registrar runs, since registrar gives up when it does not
    // find it.
    estado().vivos[numero_] = eu_;
    registrar(1, geracao_);
}

AtalhoGlobal::~AtalhoGlobal()
{
    if (referencia_)
        ambiente().servico->unregisterHotKey(*referencia_);
    tirarDosVivos();
}

void AtalhoGlobal::registrarDeNovo()
{
    if (referencia_)
        return;
    if (!Tratador::instalar())
        return;
    // A new generation makes retries left from an earlier round stale, so two chains of attempts
    // do not run side by side.
    ++geracao_;
    estado().vivos[numero_] = eu_;
    registrar(1, geracao_);
}

void AtalhoGlobal::desregistrar()
{
    if (referencia_)
        ambiente().servico->unregisterHotKey(*referencia_);
    referencia_.reset();
    // A retry may still be waiting in the timer; the new generation stops it even if the shortcut
    // is registered again before it comes due.
    ++geracao_;
    tirarDosVivos();
}

void AtalhoGlobal::tirarDosVivos()
{
    auto& vivos = estado().vivos;
    const auto it = vivos.find(numero_);
    if (it != vivos.end() && (it->second.expired() || it->second.lock() == eu_))
        vivos.erase(it);
}

void AtalhoGlobal::registrar(int tentativa, std::uint64_t geracao)
{
    // A stale retry (unregistered, replaced or registered since) does nothing.
    const auto& vivos = estado().vivos;
    const auto it = vivos.find(numero_);
    if (it == vivos.end() || it->second.lock() != eu_ || referencia_ || geracao != geracao_)
        return;

    Platform::HotKeys::Handle handle = 0;
    const int status = ambiente().servico->registerHotKey({tecla_, rotulo_.identificador, rotulo_.descricao},
                                                          {kAssinatura, numero_}, handle);
    if (status == kOk) {
        referencia_ = handle;
        return;
    }
    // Attempts count from 1 and only the last failure is logged. The entry stays, so
    // registrarDeNovo can start over from 1.
    if (tentativa >= kTentativas) {
        qCCritical(Platform::Log::tarvenakit, "atalho %s: não registrou (%d)", qUtf8Printable(nome_), status);
        return;
    }
    std::weak_ptr<AtalhoGlobal*> fraco = eu_;
    // The retry carries the generation it started with, so registrar can tell whether it has been
    // overtaken.
    ambiente().agendar(kIntervalo, [fraco, tentativa, geracao] {
        if (const auto eu = fraco.lock())
            (*eu)->registrar(tentativa + 1, geracao);
    });
}

} // namespace TarvenaKit
