<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Imagens</source><translation>Images</translation></message>
    <message><source>Todos os arquivos</source><translation>All files</translation></message>
</context>
</TS>
