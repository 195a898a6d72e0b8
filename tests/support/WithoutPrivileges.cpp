#include "tests/support/WithoutPrivileges.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

WithoutPrivileges::WithoutPrivileges(const std::string& temporaryRoot) {
    if (geteuid() != 0) return;
    chmod(temporaryRoot.c_str(), 0755);
    m_dropped = seteuid(65534) == 0;
    m_ok = m_dropped;
}

WithoutPrivileges::~WithoutPrivileges() {
    if (m_dropped && seteuid(0) != 0) ADD_FAILURE() << "cannot become root again";
}
