<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>A gravação não deu certo</source><translation>The recording did not work</translation></message>
    <message><source>A gravação parou no meio</source><translation>The recording stopped partway</translation></message>
    <message><source>Gravação salva</source><translation>Recording saved</translation></message>
    <message><source>O áudio parou no meio</source><translation>The audio stopped partway</translation></message>
    <message><source>O áudio parou no meio, mas o que foi gravado está na Mesa.</source><translation>The audio stopped partway, but what was recorded is on the Desktop.</translation></message>
    <message><source>Áudio salvo</source><translation>Audio saved</translation></message>
    <message><source>Não deu para converter o áudio</source><translation>Could not convert the audio</translation></message>
    <message><source>A gravação ficou na Mesa como vídeo: </source><translation>The recording was kept on the Desktop as a video: </translation></message>
    <message><source>A gravação ficou como vídeo em: </source><translation>The recording was kept as a video at: </translation></message>
    <message><source>Mostrar no Finder</source><translation>Show in Files</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>o Lumzo não tem acesso à Mesa (Ajustes do Sistema › Privacidade e Segurança › Arquivos e Pastas)</source><translation>Lumzo cannot write to the Desktop folder (check that it exists and that you may write to it)</translation></message>
    <message><source>não deu para criar o arquivo temporário</source><translation>the temporary file could not be created</translation></message>
    <message><source>Gravar tela</source><translation>Record Screen</translation></message>
    <message><source>Gravar áudio</source><translation>Record Audio</translation></message>
    <message><source>O que gravar:</source><translation>Record:</translation></message>
    <message><source>Microfone:</source><translation>Microphone:</translation></message>
    <message><source>Contagem:</source><translation>Countdown:</translation></message>
    <message><source>Som do Mac</source><translation>Computer sound</translation></message>
    <message><source>Mostrar cliques</source><translation>Show clicks</translation></message>
    <message><source>Mostrar cursor</source><translation>Show pointer</translation></message>
    <message><source>Use fone de ouvido para não ter eco.</source><translation>Use headphones to avoid echo.</translation></message>
    <message><source>Tela %lld — %@</source><translation>Screen %lld — %@</translation></message>
    <message><source>Janelas</source><translation>Windows</translation></message>
    <message><source>Nenhuma janela aberta</source><translation>No open windows</translation></message>
    <message><source>Área…</source><translation>Area…</translation></message>
    <message><source>Nenhum</source><translation>None</translation></message>
    <message><source>Nenhuma</source><translation>None</translation></message>
    <message><source>%lld segundos</source><translation>%lld seconds</translation></message>
    <message><source>Gravar</source><translation>Record</translation></message>
    <message><source>Falta liberar o Microfone</source><translation>The microphone is not available</translation></message>
    <message><source>Em Ajustes do Sistema › Privacidade e Segurança › Microfone, ligue o Lumzo. Você também pode gravar agora sem o microfone.</source><translation>The sound server did not let Lumzo record this microphone. Check in the sound settings that it is connected and not muted. You can also record now without the microphone.</translation></message>
    <message><source>Gravar sem microfone</source><translation>Record Without Microphone</translation></message>
    <message><source>Parar a gravação</source><translation>Stop the recording</translation></message>
</context>
</TS>
