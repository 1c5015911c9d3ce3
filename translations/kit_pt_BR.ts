<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>Na primeira captura, o Mac pede a Gravação de Tela.</source><translation>Cada captura abre no editor, pronta para copiar, salvar ou fixar.</translation></message>
    <message><source>Automático (segue o Mac)</source><translation>Automático (segue o sistema)</translation></message>
</context>
</TS>
