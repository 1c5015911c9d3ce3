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
    <message><source>o arquivo já existe</source><translation>the file already exists</translation></message>
    <message><source>não deu para criar o arquivo</source><translation>the file could not be created</translation></message>
    <message><source>não deu para gravar no arquivo</source><translation>writing the file failed</translation></message>
    <message><source>o servidor gráfico não respondeu</source><translation>the display server did not answer</translation></message>
    <message><source>o codificador de vídeo falhou</source><translation>the video encoder failed</translation></message>
    <message><source>o codificador de som falhou</source><translation>the sound encoder failed</translation></message>
    <message><source>a captura da tela falhou</source><translation>the screen capture failed</translation></message>
    <message><source>Uma janela (escolhida ao começar)</source><translation>A window (chosen when it starts)</translation></message>
    <message><source>a transmissão da tela não começou</source><translation>the screen stream did not start</translation></message>
    <message><source>a transmissão da tela veio num formato que não dá para ler</source><translation>the screen stream came in a format that cannot be read</translation></message>
    <message><source>este sistema não deixa gravar a tela</source><translation>this system does not allow recording the screen</translation></message>
    <message><source>este sistema não deixa gravar uma janela sozinha</source><translation>this system does not allow recording a single window</translation></message>
    <message><source>o portal de gravação de tela do sistema não respondeu</source><translation>the system's screen recording portal did not respond</translation></message>
    <message><source>o serviço de vídeo da sessão não respondeu</source><translation>the session's video service did not respond</translation></message>
    <message><source>o sistema encerrou a transmissão da tela</source><translation>the system ended the screen stream</translation></message>
    <message><source>o sistema não entregou nenhuma tela para gravar</source><translation>the system did not provide any screen to record</translation></message>
</context>
</TS>
