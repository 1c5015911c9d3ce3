<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Lumzo</name>
    <message><source>Imagem fixada</source><translation>Pinned image</translation></message>
    <message><source>Fechar</source><translation>Close</translation></message>
    <message><source>Copiar</source><translation>Copy</translation></message>
    <message><source>Salvar…</source><translation>Save…</translation></message>
    <message><source>Copiado ✓</source><translation>Copied ✓</translation></message>
    <message><source>Salvo ✓</source><translation>Saved ✓</translation></message>
    <message><source>Não deu certo</source><translation>That didn't work</translation></message>
    <message><source>às</source><translation>at</translation></message>
    <message><source>Captura %@.png</source><translation>Screenshot %@.png</translation></message>
    <message><source>Selecione o QR code.</source><translation>Select the QR code.</translation></message>
    <message><source>Texto do QR code</source><translation>QR code text</translation></message>
    <message><source>Abrir link</source><translation>Open Link</translation></message>
    <message><source>Não encontramos QR code nesta área.</source><translation>No QR code was found in this area.</translation></message>
    <message><source>Selecione o código inteiro, com um pouco de margem.</source><translation>Select the whole code, with a little margin.</translation></message>
    <message><source>Conteúdo do QR code:</source><translation>QR code content:</translation></message>
    <message><source>Confira o endereço antes de abrir:</source><translation>Check the address before opening it:</translation></message>
    <message><source>Encontramos %lld códigos:</source><translation>Found %lld codes:</translation></message>
    <message><source>Não foi possível ler esta área. Tente novamente.</source><translation>This area could not be read. Try again.</translation></message>
    <message><source>Copiado.</source><translation>Copied.</translation></message>
    <message><source>Não foi possível copiar. Tente novamente.</source><translation>Could not copy. Try again.</translation></message>
</context>
</TS>
