/*
 * A default-constructed stack has no definition, so it never colours.
 */
#include "syntax/CContextStack.h"

#include "syntax/CSyntaxDefinition.h"

bool CContextStack::inUse() const {
    return m_definition && m_definition->inUse();
}
