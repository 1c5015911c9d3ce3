<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Lumzo</name>
    <message><source>o Mac não conseguiu converter para .m4a</source><translation>o computador não conseguiu converter para .m4a</translation></message>
</context>
</TS>
