<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Não foi possível abrir o link. Copie o endereço e abra no navegador.</source><translation>Could not open the link. Copy the address and open it in your browser.</translation></message>
    <message><source>Não foi possível salvar a imagem fixada.</source><translation>Could not save the pinned image.</translation></message>
</context>
</TS>
