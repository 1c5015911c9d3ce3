<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>às</source><translation>at</translation></message>
    <message><source>Captura %@.png</source><translation>Screenshot %@.png</translation></message>
    <message><source>Gravação %@.mov</source><translation>Recording %@.mov</translation></message>
    <message><source>Áudio %@.m4a</source><translation>Audio %@.m4a</translation></message>
    <message><source>Digite e aperte Enter</source><translation>Type and press Enter</translation></message>
    <message><source>Vermelho</source><translation>Red</translation></message>
    <message><source>Laranja</source><translation>Orange</translation></message>
    <message><source>Amarelo</source><translation>Yellow</translation></message>
    <message><source>Verde</source><translation>Green</translation></message>
    <message><source>Azul</source><translation>Blue</translation></message>
    <message><source>Preto</source><translation>Black</translation></message>
    <message><source>Outra cor</source><translation>Other Color</translation></message>
    <message><source>Ferramentas</source><translation>Tools</translation></message>
    <message><source>Cores</source><translation>Colors</translation></message>
    <message><source>Fixar na tela</source><translation>Pin to Screen</translation></message>
    <message><source>Fixar na tela (⌘P)</source><translation>Pin to Screen (Ctrl+P)</translation></message>
    <message><source>Desfazer</source><translation>Undo</translation></message>
    <message><source>Desfazer (⌘Z)</source><translation>Undo (Ctrl+Z)</translation></message>
    <message><source>Copiar</source><translation>Copy</translation></message>
    <message><source>Copiar (⌘C)</source><translation>Copy (Ctrl+C)</translation></message>
    <message><source>Salvar</source><translation>Save</translation></message>
    <message><source>Salvar (⌘S)</source><translation>Save (Ctrl+S)</translation></message>
    <message><source>Enviar ao Ordalo</source><translation>Send to Ordalo</translation></message>
    <message><source>Não deu certo</source><translation>That didn't work</translation></message>
    <message><source>Copiado ✓</source><translation>Copied ✓</translation></message>
    <message><source>Salvo ✓</source><translation>Saved ✓</translation></message>
    <message><source>Enviado ✓</source><translation>Sent ✓</translation></message>
    <message><source>Salvar as marcações deste print?</source><translation>Save the markup on this screenshot?</translation></message>
    <message><source>Se você não salvar, as marcações feitas serão perdidas.</source><translation>If you don't save, the markup you made will be lost.</translation></message>
    <message><source>Não salvar</source><translation>Don't Save</translation></message>
</context>
</TS>
