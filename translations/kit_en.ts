<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Bem-vindo ao Lumzo</source><translation>Welcome to Lumzo</translation></message>
    <message><source>TR-01 · CAPTURA DE TELA</source><translation>TR-01 · SCREEN CAPTURE</translation></message>
    <message><source>Capture, marque e compartilhe a tela.</source><translation>Capture, mark up and share your screen.</translation></message>
    <message><source>Tela inteira, área ou janela. O print abre no editor para marcar.</source><translation>Whole screen, area or window. The shot opens in the editor for marking up.</translation></message>
    <message><source>Grava a tela em vídeo, ou só o áudio.</source><translation>Records the screen as video, or just the audio.</translation></message>
    <message><source>Copia o texto de uma área da tela.</source><translation>Copies the text of an area of the screen.</translation></message>
    <message><source>Na primeira captura, o Mac pede a Gravação de Tela.</source><translation>Every capture opens in the editor, ready to copy, save or pin.</translation></message>
    <message><source>Versão </source><translation>Version </translation></message>
    <message><source>Começar</source><translation>Get Started</translation></message>
    <message><source>Há uma versão nova do Lumzo</source><translation>A new version of Lumzo is available</translation></message>
    <message><source>A versão %@ já pode ser baixada. Você está com a </source><translation>Version %@ can be downloaded now. You have version </translation></message>
    <message><source>Abrir a página</source><translation>Open the Page</translation></message>
    <message><source>O Lumzo está atualizado</source><translation>Lumzo is up to date</translation></message>
    <message><source>Você está com a versão mais nova (%@).</source><translation>You have the newest version (%@).</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Não deu para procurar atualizações</source><translation>Couldn't check for updates</translation></message>
    <message><source>a resposta do servidor é grande demais</source><translation>the server's answer is too large</translation></message>
    <message><source>o servidor não respondeu a tempo</source><translation>the server did not answer in time</translation></message>
    <message><source>o servidor mandou para um endereço que não é https</source><translation>the server redirected to an address that is not https</translation></message>
    <message><source>a resposta do servidor não é válida</source><translation>the server's answer is not valid</translation></message>
    <message><source>a resposta do servidor não traz uma versão válida</source><translation>the server's answer has no valid version</translation></message>
    <message><source>a resposta do servidor não traz uma página válida</source><translation>the server's answer has no valid page</translation></message>
    <message><source>o endereço de atualizações precisa ser https</source><translation>the updates address must be https</translation></message>
    <message><source>Automático (segue o Mac)</source><translation>Automatic (follows the system)</translation></message>
</context>
</TS>
