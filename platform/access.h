// Accessible names and descriptions: every control of a window gets as accessible
// name what a person reads for it (its caption, the text of its label, else its
// object name) and as accessible description its object name.
#pragma once

class QWidget;
class QLabel;

namespace platform {

void applyAccessibility(QWidget* window);
// Marks `label` as the label of `control` (used for the control's accessible name).
void setLabelFor(QLabel* label, QWidget* control);

}  // namespace platform
