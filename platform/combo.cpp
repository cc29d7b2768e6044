#include "platform/combo.h"

#include <QComboBox>

namespace platform {

void takeTextAsTyped(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Making a box editable gives it a completer; the text is checked as typed instead.
    box->setCompleter(nullptr);
}

}  // namespace platform
