<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>A gravação parou no meio, mas o que foi gravado está na Mesa.</source><translation>A gravação parou no meio, mas o que foi gravado está na Área de Trabalho.</translation></message>
</context>
</TS>
