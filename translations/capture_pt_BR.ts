<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>Falta liberar a Gravação de Tela</source><translation>Falta liberar a captura de tela</translation></message>
    <message><source>1. Clique em Abrir Ajustes e ligue o Lumzo em Gravação de Tela.
2. Volte aqui e clique em Reabrir o Lumzo. O Mac só aplica a permissão depois que o app reinicia.

Se o Lumzo já aparece ligado e mesmo assim não funciona, remova ele da lista com o botão − e tente de novo.</source><translation>1. Clique em Abrir Configurações e permita que o Lumzo capture a tela.
2. Volte aqui e clique em Reabrir o Lumzo. O sistema só aplica a permissão depois que o app reinicia.

Se o Lumzo já aparece permitido e mesmo assim não funciona, remova ele da lista com o botão − e tente de novo.</translation></message>
    <message><source>Abrir Ajustes</source><translation>Abrir Configurações</translation></message>
</context>
</TS>
