#pragma once

#include <QStringList>

class QFileDialog;

namespace Quilmo::OpenImageDialog {

// The file patterns of every image format the decoder reads.
QStringList imagePatterns();

// Sets up the "Abrir imagem…" dialog: one existing file, starting on all the images the decoder
// reads, with every file as the other choice.
void configure(QFileDialog& dialog);

} // namespace Quilmo::OpenImageDialog
