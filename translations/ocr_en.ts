<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Selecione uma área com texto.</source><translation>Select an area with text.</translation></message>
    <message><source>Fechar</source><translation>Close</translation></message>
    <message><source>Copiar texto</source><translation>Copy Text</translation></message>
    <message><source>Texto extraído</source><translation>Extracted text</translation></message>
    <message><source>Extraindo texto…</source><translation>Extracting text…</translation></message>
    <message><source>Revise e copie o texto.</source><translation>Review and copy the text.</translation></message>
    <message><source>Não encontramos texto nesta área.</source><translation>We found no text in this area.</translation></message>
    <message><source>Selecione uma área mais próxima ou aumente o conteúdo na tela.</source><translation>Select a tighter area or zoom in on the content on screen.</translation></message>
    <message><source>Não foi possível extrair o texto. Tente novamente.</source><translation>The text could not be extracted. Please try again.</translation></message>
    <message><source>Preparando o leitor de texto.</source><translation>Preparing the text reader.</translation></message>
    <message><source>Na primeira vez depois de uma atualização, pode levar até 1 minuto.</source><translation>The first time after an update, this can take up to 1 minute.</translation></message>
    <message><source>Texto copiado.</source><translation>Text copied.</translation></message>
</context>
</TS>
