#pragma once

#include "recording/RecordingServices.h"

#include <QString>
#include <optional>
#include <vector>

class QBoxLayout;
class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;

// Pieces both recording panels are built from.
namespace Quilmo::PanelParts {

// A floating tool window without a taskbar entry, not modal.
void makeFloating(QDialog& panel, const QString& title);
// "Nenhum", then the microphones; selects `chosen` when listed, else "Nenhum".
void fillMicrophones(QComboBox& popup, const std::vector<RecordingSources::Microphone>& microphones,
                     const std::optional<QString>& chosen);
std::optional<QString> selectedMicrophone(const QComboBox& popup);
// "Nenhuma", "3 segundos"…; selects `seconds`.
void fillCountdown(QComboBox& popup, qint64 seconds);
qint64 selectedCountdown(const QComboBox& popup);
QLabel* makeEchoHint();
// The grid's look: trailing labels, rows 8 apart, columns 10.
QGridLayout* makeGrid();
// Grid above a row of "Cancelar" and "Gravar" (the default button), in the panel's margins;
// the panel takes the size of its content.
void layOut(QDialog& panel, QGridLayout* grid, QPushButton* cancel, QPushButton* record);

} // namespace Quilmo::PanelParts
