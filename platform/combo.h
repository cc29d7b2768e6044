// Editable combo boxes whose text names an account, a month or a saved name.
#pragma once

class QComboBox;

namespace platform {

// Makes `box` editable and has it take its text exactly as typed: no inline completion
// turns a typed "401.0001" into the listed "401.00010" (or "ma" into "MARTIE") when the
// box is left, and Enter adds nothing to the list. A choice from the drop-down list
// still puts that item's text in the box.
void takeTextAsTyped(QComboBox* box);

}  // namespace platform
