// What the database targets compare across a save and a load.
#pragma once
#include <cstddef>

#include "pkgdb.h"

namespace fuzz {

inline size_t count_versions(pkgdb *db)
{
    size_t n = 0;
    for (pkgdb_package *p = db->root.next; p; p = p->next)
        for (pkgdb_version *v = p->versions; v; v = v->next) n++;
    return n;
}

} // namespace fuzz
