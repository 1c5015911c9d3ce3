<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Não deu para tirar a foto</source><translation>Could not take the screenshot</translation></message>
    <message><source>nenhuma tela encontrada</source><translation>no screen was found</translation></message>
    <message><source>a janela foi fechada</source><translation>the window was closed</translation></message>
    <message><source>a tela da área não foi encontrada</source><translation>the area’s screen was not found</translation></message>
    <message><source>a captura não respondeu</source><translation>the capture did not answer</translation></message>
    <message><source>a imagem não veio</source><translation>no image came back</translation></message>
    <message><source>não há tela para capturar</source><translation>there is no screen to capture</translation></message>
    <message><source>o servidor gráfico recusou a captura</source><translation>the display server refused the capture</translation></message>
    <message><source>1. Clique em Abrir Ajustes e ligue o Lumzo em Gravação de Tela.
2. Volte aqui e clique em Reabrir o Lumzo. O Mac só aplica a permissão depois que o app reinicia.

Se o Lumzo já aparece ligado e mesmo assim não funciona, remova ele da lista com o botão − e tente de novo.</source><translation>1. Click Open Settings and allow Lumzo to capture the screen.
2. Come back here and click Reopen Lumzo. The system applies the permission only after the app restarts.

If Lumzo is already allowed and it still does not work, remove it from the list with the − button and try again.</translation></message>
    <message><source>Abrir Ajustes</source><translation>Open Settings</translation></message>
    <message><source>O sistema recusou a captura de tela. Permita que o Lumzo capture a tela quando o sistema perguntar, ou nas configurações de privacidade da sua área de trabalho, e tente de novo.</source><translation>The system refused the screenshot. Allow Lumzo to capture the screen when the system asks, or in your desktop's privacy settings, and try again.</translation></message>
    <message><source>Reabrir o Lumzo</source><translation>Reopen Lumzo</translation></message>
    <message><source>Agora não</source><translation>Not Now</translation></message>
    <message><source>LUMZO_BACKEND=%@ não é conhecido: use x11 ou portal</source><translation>LUMZO_BACKEND=%@ is not known: use x11 or portal</translation></message>
    <message><source>o portal de captura de tela não respondeu</source><translation>the desktop's screenshot portal did not answer</translation></message>
</context>
</TS>
