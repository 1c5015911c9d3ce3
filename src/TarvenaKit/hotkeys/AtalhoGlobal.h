#pragma once

#include "hotkeys/HotKeyService.h"

#include <QKeyCombination>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace TarvenaKit {

// A system-wide hotkey that stays registered as long as the object lives; the handler runs on
// the main thread, after the press has been taken off the event loop. A registration the
// desktop refuses is tried again, 10 times in all, 1 second apart.
class AtalhoGlobal {
public:
    // How a desktop that lists each program's shortcuts shows this one: a stable identifier
    // ("captureArea") and what it does ("Capturar área"). Without one, both come from the keys.
    struct Rotulo {
        QString identificador;
        QString descricao;
    };

    // `tecla` is the key with its modifiers (Meta is the Super key); `nome` names it in the log.
    AtalhoGlobal(QKeyCombination tecla, QString nome, std::function<void()> aoApertar);
    // Named after its keys, as the desktop spells them ("Ctrl+Super+Esc").
    AtalhoGlobal(QKeyCombination tecla, std::function<void()> aoApertar);
    AtalhoGlobal(QKeyCombination tecla, Rotulo rotulo, std::function<void()> aoApertar);
    ~AtalhoGlobal();
    AtalhoGlobal(const AtalhoGlobal&) = delete;
    AtalhoGlobal& operator=(const AtalhoGlobal&) = delete;

    // When not registered: back into the live set, registration from attempt 1.
    void registrarDeNovo();
    void desregistrar();

    std::uint32_t numero() const { return numero_; }
    QKeyCombination tecla() const { return tecla_; }
    const QString& nome() const { return nome_; }
    const Rotulo& rotulo() const { return rotulo_; }
    bool registrado() const { return referencia_.has_value(); }

    // The four-character code "TRVN" that marks this kit's keys.
    static constexpr std::uint32_t kAssinatura =
        (std::uint32_t('T') << 24) | (std::uint32_t('R') << 16) | (std::uint32_t('V') << 8) | std::uint32_t('N');
    static constexpr int kTentativas = 10;
    static constexpr std::chrono::milliseconds kIntervalo{1000};

    // A key combination as the desktop's own shortcut settings write it: "Ctrl+Shift+1".
    static QString nomeDe(QKeyCombination tecla);

    // Where the shortcuts register and how a retry waits: the desktop's service and the main
    // loop's timer unless a test puts its own in. Changing it forgets the installed handler.
    struct Ambiente {
        Platform::HotKeys::HotKeyService* servico = nullptr;
        std::function<void(std::chrono::milliseconds, std::function<void()>)> agendar;
    };
    static void usarAmbiente(Ambiente ambiente);

    // False where the desktop lets no program take system-wide keys (a Wayland session without
    // the shortcuts portal, or one whose shortcuts were turned down): the commands are then bound
    // in the desktop's own keyboard settings.
    static bool disponiveis();

private:
    AtalhoGlobal(QKeyCombination tecla, QString nome, std::function<void()> aoApertar, Rotulo rotulo);
    void registrar(int tentativa, std::uint64_t geracao);
    void tirarDosVivos();

    std::uint32_t numero_;
    QKeyCombination tecla_;
    QString nome_;
    Rotulo rotulo_;
    std::function<void()> aoApertar_;
    std::optional<Platform::HotKeys::Handle> referencia_;
    // A retry chain carries its generation: one started before an unregistration stops there.
    std::uint64_t geracao_ = 0;
    // What weak references point at; it goes with the object.
    std::shared_ptr<AtalhoGlobal*> eu_;

    friend struct Tratador;
};

} // namespace TarvenaKit
