<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Pronto para capturar</source><translation>Ready to capture</translation></message>
    <message><source>Falta liberar a Gravação de Tela</source><translation>Screen recording is not allowed yet</translation></message>
    <message><source>Falta liberar a Gravação de Tela…</source><translation>Allow Screen Recording…</translation></message>
    <message><source>Aprovar em Ajustes › Itens de Início…</source><translation>Approve in Settings › Startup Applications…</translation></message>
    <message><source>Abrir com o Mac</source><translation>Open at Login</translation></message>
    <message><source>Idioma</source><translation>Language</translation></message>
    <message><source>Relatar um problema…</source><translation>Report a Problem…</translation></message>
    <message><source>Procurar atualizações…</source><translation>Check for Updates…</translation></message>
    <message><source>Sobre</source><translation>About</translation></message>
    <message><source>Sobre o Lumzo</source><translation>About Lumzo</translation></message>
    <message><source>Sair</source><translation>Quit</translation></message>
    <message><source>Associe estes comandos a teclas nas configurações do sistema</source><translation>Bind these commands to keys in the system settings</translation></message>
</context>
</TS>
