// Accessible names and descriptions: every control of a window gets as accessible
// name what a person reads for it (its caption, joined after the title of its frame for a
// button in a titled frame, "RAPOARTE LUNARE: BALANTA ANALITICA"; else the text of its
// label, else its tooltip, else the title of the frame it sits in, else for a grid or a
// page of text the window's caption; a caption of signs only, "|<", counts last; never its
// object name) and as accessible description its object name. A name the window gives a
// control itself is kept: where two controls would read alike, the window names them.
#pragma once

class QAbstractButton;
class QString;
class QWidget;
class QLabel;

namespace platform {

void applyAccessibility(QWidget* window);
// Marks `label` as the label of `control` (used for the control's accessible name).
void setLabelFor(QLabel* label, QWidget* control);

// Gives `button` a new caption (and enables or disables it) and paints it at once, before
// the caller goes on: a long step that follows on the same thread would otherwise keep the
// old caption on screen until it ends. An accessible name that followed the caption
// follows the new one. A button disabled here while it has the focus (a run it started)
// takes the focus back when it is enabled here again.
void showCaptionNow(QAbstractButton* button, const QString& caption, bool enabled = true);

}  // namespace platform
