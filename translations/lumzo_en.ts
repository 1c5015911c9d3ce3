<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Não deu para gravar: </source><translation>Could not record: </translation></message>
    <message><source>A gravação parou no meio, mas o que foi gravado está na Mesa.</source><translation>The recording stopped partway, but what was recorded is on the Desktop.</translation></message>
    <message><source>A gravação ficou vazia.</source><translation>The recording is empty.</translation></message>
    <message><source>Seta (A)</source><translation>Arrow (A)</translation></message>
    <message><source>Linha (L)</source><translation>Line (L)</translation></message>
    <message><source>Retângulo (R)</source><translation>Rectangle (R)</translation></message>
    <message><source>Elipse (E)</source><translation>Ellipse (E)</translation></message>
    <message><source>Desenho livre (D)</source><translation>Freehand (D)</translation></message>
    <message><source>Marca-texto (M)</source><translation>Highlighter (M)</translation></message>
    <message><source>Texto (T)</source><translation>Text (T)</translation></message>
    <message><source>Borrão (B)</source><translation>Blur (B)</translation></message>
    <message><source>Contador (C)</source><translation>Counter (C)</translation></message>
    <message><source>Um print tem marcações não salvas.</source><translation>A screenshot has unsaved markup.</translation></message>
    <message><source>%lld prints têm marcações não salvas.</source><translation>%lld screenshots have unsaved markup.</translation></message>
    <message><source>Se você continuar, essas marcações serão perdidas.</source><translation>If you continue, this markup will be lost.</translation></message>
    <message><source>Cancelar</source><translation>Cancel</translation></message>
    <message><source>Continuar sem salvar</source><translation>Continue Without Saving</translation></message>
    <message><source>Capturar tela</source><translation>Capture Screen</translation></message>
    <message><source>Capturar área</source><translation>Capture Area</translation></message>
    <message><source>Capturar janela</source><translation>Capture Window</translation></message>
    <message><source>Capturar com atraso</source><translation>Capture with Delay</translation></message>
    <message><source>Tela em %lld s</source><translation>Screen in %lld s</translation></message>
    <message><source>Área em %lld s</source><translation>Area in %lld s</translation></message>
    <message><source>Gravar tela…</source><translation>Record Screen…</translation></message>
    <message><source>Gravar áudio…</source><translation>Record Audio…</translation></message>
    <message><source>Extrair texto</source><translation>Extract Text</translation></message>
    <message><source>Ler QR code</source><translation>Read QR Code</translation></message>
    <message><source>Abrir imagem…</source><translation>Open Image…</translation></message>
    <message><source>Fixar o que está copiado</source><translation>Pin Clipboard Image</translation></message>
    <message><source>Fechar imagens fixadas</source><translation>Close Pinned Images</translation></message>
    <message><source>Sair do Lumzo</source><translation>Quit Lumzo</translation></message>
</context>
</TS>
