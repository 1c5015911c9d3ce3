#pragma once

#include <QString>

namespace Platform::FileReveal {

// Shows the file selected in the desktop's file manager (FileManager1.ShowItems); when no file
// manager answers, opens its folder with xdg-open. Never waits.
void reveal(const QString& file);

} // namespace Platform::FileReveal
