<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>Fixar na tela (⌘P)</source><translation>Fixar na tela (Ctrl+P)</translation></message>
    <message><source>Desfazer (⌘Z)</source><translation>Desfazer (Ctrl+Z)</translation></message>
    <message><source>Copiar (⌘C)</source><translation>Copiar (Ctrl+C)</translation></message>
    <message><source>Salvar (⌘S)</source><translation>Salvar (Ctrl+S)</translation></message>
</context>
</TS>
