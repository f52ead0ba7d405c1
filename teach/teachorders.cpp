/*
 * Turns one entry of the order table into a QString; an index outside the table gives entry 0.
 */
#include "teach/teachorders.h"

namespace morse {

QString TeachOrderString(int index) {
    if (index < 0 || index >= static_cast<int>(TeachOrders.size()))
        index = 0;
    return QString::fromLatin1(TeachOrders[static_cast<std::size_t>(index)].characters);
}

} // namespace morse
