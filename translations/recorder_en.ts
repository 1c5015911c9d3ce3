<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>o arquivo não foi fechado a tempo</source><translation>the file was not closed in time</translation></message>
    <message><source>a gravação não tem som</source><translation>the recording has no sound</translation></message>
    <message><source>o Mac não conseguiu converter para .m4a</source><translation>the computer could not convert it to .m4a</translation></message>
    <message><source>Tela</source><translation>Screen</translation></message>
    <message><source>o disco ficou cheio</source><translation>the disk is full</translation></message>
    <message><source>o servidor de som não respondeu</source><translation>the sound server did not answer</translation></message>
    <message><source>o microfone não está disponível</source><translation>the microphone is not available</translation></message>
    <message><source>o gravador não está disponível</source><translation>the recorder is not available</translation></message>
    <message><source>o arquivo já existe</source><translation>the file already exists</translation></message>
    <message><source>não deu para criar o arquivo</source><translation>the file could not be created</translation></message>
    <message><source>não deu para gravar no arquivo</source><translation>writing the file failed</translation></message>
    <message><source>o servidor gráfico não respondeu</source><translation>the display server did not answer</translation></message>
    <message><source>o codificador de vídeo falhou</source><translation>the video encoder failed</translation></message>
    <message><source>o codificador de som falhou</source><translation>the sound encoder failed</translation></message>
    <message><source>a captura da tela falhou</source><translation>the screen capture failed</translation></message>
</context>
</TS>
