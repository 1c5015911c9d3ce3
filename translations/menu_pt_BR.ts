<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>Aprovar em Ajustes › Itens de Início…</source><translation>Aprovar em Configurações › Aplicativos de início…</translation></message>
    <message><source>Abrir com o Mac</source><translation>Abrir ao entrar na sessão</translation></message>
</context>
</TS>
