/*
 * Answers from a compile-time switch, so the result cannot change while running.
 */
#include "kabuk/derleme.h"

namespace vesikon {

bool derlenmis() {
#ifdef VESIKON_DERLENMIS
    return true;
#else
    return false;
#endif
}

}  // namespace vesikon
