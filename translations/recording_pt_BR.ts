<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>Mostrar no Finder</source><translation>Mostrar na pasta</translation></message>
    <message><source>o Lumzo não tem acesso à Mesa (Ajustes do Sistema › Privacidade e Segurança › Arquivos e Pastas)</source><translation>o Lumzo não tem acesso à Área de Trabalho (veja se a pasta existe e se você pode gravar nela)</translation></message>
    <message><source>Som do Mac</source><translation>Som do computador</translation></message>
    <message><source>O áudio parou no meio, mas o que foi gravado está na Mesa.</source><translation>O áudio parou no meio, mas o que foi gravado está na Área de Trabalho.</translation></message>
    <message><source>A gravação ficou na Mesa como vídeo: </source><translation>A gravação ficou na Área de Trabalho como vídeo: </translation></message>
    <message><source>Em Ajustes do Sistema › Privacidade e Segurança › Microfone, ligue o Lumzo. Você também pode gravar agora sem o microfone.</source><translation>Nas configurações de som, veja se o microfone está conectado e ligado para o Lumzo. Você também pode gravar agora sem o microfone.</translation></message>
</context>
</TS>
